#pragma once
// Where a UI element sits inside its parent's rectangle. The anchors are
// fractions of the parent's rectangle; when both anchors meet (a point), `size`
// is the element's size; when they are apart (a stretch), `size` is added to
// the anchored area (negative values inset it). `anchored_position` moves the
// pivot from the anchor point. Sizes and positions are in reference pixels of
// the canvas, scaled to the screen.

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/render/rect.h"

namespace engine {

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform, Component)
    static void describe(TypeInfo<RectTransform>& t);

    const glm::vec2& anchor_min() const { return anchor_min_; }
    const glm::vec2& anchor_max() const { return anchor_max_; }
    void set_anchors(const glm::vec2& min, const glm::vec2& max);
    const glm::vec2& pivot() const { return pivot_; }
    void set_pivot(const glm::vec2& pivot) { pivot_ = pivot; }
    const glm::vec2& anchored_position() const { return anchored_position_; }
    void set_anchored_position(const glm::vec2& p) { anchored_position_ = p; }
    const glm::vec2& size() const { return size_; }
    void set_size(const glm::vec2& size) { size_ = size; }

    // This element's rectangle in screen pixels inside `parent` (screen
    // pixels too), with the canvas scale applied to size and position.
    Rect compute_rect(const Rect& parent, float scale) const;
    // Inside the nearest parent RectTransform, else the root canvas's screen
    // (a default 1280x720 screen without a canvas); the root canvas's own
    // object covers the whole screen.
    Rect screen_rect() const;

  private:
    glm::vec2 anchor_min_{0.5f, 0.5f};
    glm::vec2 anchor_max_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchored_position_{0, 0};
    glm::vec2 size_{100, 100};
};

}  // namespace engine
