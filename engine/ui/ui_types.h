#pragma once

namespace engine::ui {

// Registers the UI layer's classes (RectTransform, Canvas, Text, RichText,
// Image, Button) so they are found by name before any instance exists.
void register_types();

}  // namespace engine::ui
