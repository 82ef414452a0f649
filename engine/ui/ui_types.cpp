/*
 * Calls class_of for the UI component classes, ObjectActivator among them. A class added to this
 * layer needs its own line here to be found by name early.
 */
#include "engine/ui/ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/object_activator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine::ui {

void register_types() {
    class_of<RectTransform>();
    class_of<Canvas>();
    class_of<Text>();
    class_of<RichText>();
    class_of<Image>();
    class_of<Button>();
    class_of<ObjectActivator>();
}

}  // namespace engine::ui
