/*
 * Asks for the type info of Tween, the package's component class.
 */
#include "packages/tween/tween_types.h"

#include "packages/tween/tween.h"

namespace tween {

void register_types() {
    engine::class_of<Tween>();
}

}  // namespace tween
