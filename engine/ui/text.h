#pragma once
// A line or block of text in one style, drawn inside its RectTransform.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/ui_draw.h"

namespace engine {

class Text : public Behaviour {
    ENGINE_COMPONENT(Text, Behaviour)
    static void describe(TypeInfo<Text>& t);

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }
    int32_t font_size() const { return font_size_; }
    void set_font_size(int32_t size) { font_size_ = size; }
    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    TextAlignment alignment() const { return alignment_; }
    void set_alignment(TextAlignment a) { alignment_ = a; }
    // Off for labels that should let the pointer through to what is below.
    bool raycast_target() const { return raycast_target_; }
    void set_raycast_target(bool on) { raycast_target_ = on; }

    TextStyle base_style() const;
    // What to draw: the whole text in the base style.
    virtual std::vector<TextRun> runs() const;
    UiTextDraw draw_at(const Rect& rect) const;

  private:
    std::string text_;
    int32_t font_size_ = 14;
    Color color_{0, 0, 0, 1};
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool raycast_target_ = true;
};

}  // namespace engine
