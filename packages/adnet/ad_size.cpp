/*
 * Works out the size a banner takes on a given screen, and writes sizes as text.
 */
#include "packages/adnet/ad_size.h"

#include <algorithm>
#include <cmath>

namespace adnet {

bool AdSize::valid() const {
    return kind_ == Kind::Fixed || width_ > 0 || width_ == kFullWidth;
}

AdSize AdSize::placed_on(int screen_width, int screen_height) const {
    if (!valid()) return *this;
    int width = width_ == kFullWidth ? screen_width : std::min(width_, screen_width);
    if (kind_ == Kind::Fixed) return {kind_, width, height_};
    const bool portrait = screen_height >= screen_width;
    // Rounded, then clamped: in portrait a width of 400 gives 60, while 320 gives 48, raised to
    // 50.
    const int height =
        portrait ? std::clamp(static_cast<int>(std::lround(width * 0.15)), 50, 90)
                 : std::clamp(static_cast<int>(std::lround(screen_height * 0.10)), 32, 90);
    return {kind_, width, height};
}

std::string AdSize::to_string() const {
    // Height 0 marks an adaptive size not placed yet; after placed_on() it prints as numbers, such
    // as 400x60.
    if (kind_ == Kind::AnchoredAdaptive && height_ == 0)
        return width_ == kFullWidth ? "adaptive full width"
                                    : "adaptive " + std::to_string(width_) + " wide";
    return std::to_string(width_) + "x" + std::to_string(height_);
}

}  // namespace adnet
