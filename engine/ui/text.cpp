/*
 * Turns the component's stored settings into draw data for a given rectangle.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::describe(TypeInfo<Text>& t) {
    t.field("text", &Text::text_);
    t.field("font_size", &Text::font_size_);
    t.field("color", &Text::color_);
    t.field("alignment", &Text::alignment_);
    t.field("raycast_target", &Text::raycast_target_);
}

TextStyle Text::base_style() const {
    TextStyle s;
    s.size = font_size_;
    s.color = color_;
    return s;
}

// Empty text gives no run at all.
std::vector<TextRun> Text::runs() const {
    if (text_.empty()) return {};
    return {TextRun{text_, base_style()}};
}

// runs() is virtual, so a subclass changes what is drawn without overriding this.
UiTextDraw Text::draw_at(const Rect& rect) const {
    return {rect, runs(), alignment_};
}

}  // namespace engine
