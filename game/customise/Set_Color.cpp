/*
 * Supplies the body's key function and messages to CarColorPart; being static, they outlive the
 * returned reference.
 */
#include "game/customise/Set_Color.h"

#include "game/shell/PrefKeys.h"

const ColorPartText& Set_Color::part() const {
    static constexpr ColorPartText kPart{&PrefKeys::color,
                                         "Saved color index is out of bounds for car ",
                                         "Color index is out of bounds."};
    return kPart;
}
