/*
 * Turns an image component's fields into the draw a backend receives, shrinking the rectangle
 * first when the sprite's proportions are to be kept.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace engine {

void Image::describe(TypeInfo<Image>& t) {
    t.field("sprite", &Image::sprite_);
    t.field("color", &Image::color_);
    // Bound through the setter, unlike the plain fields, so values set by name are clamped too.
    t.property<float>("fill_amount", &Image::fill_amount, &Image::set_fill_amount);
    t.field("fill_method", &Image::fill_method_);
    t.field("preserve_aspect", &Image::preserve_aspect_);
    t.field("raycast_target", &Image::raycast_target_);
    t.field("rotation", &Image::rotation_);
}

void Image::set_fill_amount(float amount) {
    // NaN is tested first because clamp would pass it through.
    fill_amount_ = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::fitted_rect(const Rect& rect) const {
    // Sizes that aren't positive leave the rectangle as it is, which also keeps zero out of the
    // divisions below.
    if (!preserve_aspect_ || !sprite_ || sprite_->width() <= 0 || sprite_->height() <= 0 ||
        rect.width <= 0 || rect.height <= 0)
        return rect;
    const float sprite_aspect =
        static_cast<float>(sprite_->width()) / static_cast<float>(sprite_->height());
    Rect out = rect;
    // A square sprite in a 200 by 100 rectangle becomes 100 wide and moves right by 50, staying
    // centred.
    if (rect.width / rect.height > sprite_aspect) {
        out.width = rect.height * sprite_aspect;
        out.x += (rect.width - out.width) / 2;
    } else {
        out.height = rect.width / sprite_aspect;
        out.y += (rect.height - out.height) / 2;
    }
    return out;
}

UiImageDraw Image::draw_at(const Rect& rect) const {
    return {fitted_rect(rect), sprite_, color_, fill_method_, fill_amount_, rotation_};
}

}  // namespace engine
