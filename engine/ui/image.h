#pragma once
// A picture (or a plain coloured rectangle without a sprite) filling its
// RectTransform; with a fill method it is a bar or dial showing fill_amount.

#include "engine/core/behaviour.h"
#include "engine/render/ui_draw.h"

namespace engine {

class Texture;

class Image : public Behaviour {
    ENGINE_COMPONENT(Image, Behaviour)
    static void describe(TypeInfo<Image>& t);

    Texture* sprite() const { return sprite_; }
    void set_sprite(Texture* sprite) { sprite_ = sprite; }
    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    float fill_amount() const { return fill_amount_; }
    // Kept within 0..1 whoever writes it; NaN counts as empty.
    void set_fill_amount(float amount);
    ImageFillMethod fill_method() const { return fill_method_; }
    void set_fill_method(ImageFillMethod m) { fill_method_ = m; }
    bool preserve_aspect() const { return preserve_aspect_; }
    void set_preserve_aspect(bool on) { preserve_aspect_ = on; }
    // Off for decorations that should let the pointer through to what is below.
    bool raycast_target() const { return raycast_target_; }
    void set_raycast_target(bool on) { raycast_target_ = on; }
    // Degrees counter-clockwise about the rectangle's centre, as drawn; the
    // rectangle that takes the pointer stays upright.
    float rotation() const { return rotation_; }
    void set_rotation(float degrees) { rotation_ = degrees; }

    // With preserve_aspect and a sprite, the largest rectangle of the sprite's
    // shape centred in `rect`; otherwise `rect`.
    Rect fitted_rect(const Rect& rect) const;
    UiImageDraw draw_at(const Rect& rect) const;

  private:
    Texture* sprite_ = nullptr;
    Color color_;
    float fill_amount_ = 1;
    ImageFillMethod fill_method_ = ImageFillMethod::None;
    bool preserve_aspect_ = false;
    bool raycast_target_ = true;
    float rotation_ = 0;
};

}  // namespace engine
