#pragma once
// A banner's size in density-independent pixels: one of the fixed sizes, or
// an anchored adaptive size whose height follows the width and the screen's
// orientation when the banner is placed.

#include <string>

namespace adnet {

class AdSize {
  public:
    enum class Kind { Fixed, AnchoredAdaptive };
    // The width of an adaptive banner that spans the whole screen.
    static constexpr int kFullWidth = -1;

    static AdSize banner() { return {Kind::Fixed, 320, 50}; }
    static AdSize medium_rectangle() { return {Kind::Fixed, 300, 250}; }
    static AdSize iab_banner() { return {Kind::Fixed, 468, 60}; }
    static AdSize leaderboard() { return {Kind::Fixed, 728, 90}; }
    // For the current orientation; `width` in dp, or kFullWidth.
    static AdSize anchored_adaptive(int width) { return {Kind::AnchoredAdaptive, width, 0}; }

    Kind kind() const { return kind_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Fixed sizes always are; an adaptive one needs a positive width or kFullWidth.
    bool valid() const;
    // The size on a screen of these dimensions (dp): a full-width adaptive
    // banner takes the screen's width, any banner is at most as wide as the
    // screen, and an adaptive height is 15% of the width in portrait (10% of
    // the screen's height in landscape), kept within 50..90 (32..90).
    AdSize placed_on(int screen_width, int screen_height) const;
    std::string to_string() const;

    bool operator==(const AdSize&) const = default;

  private:
    AdSize(Kind kind, int width, int height) : kind_(kind), width_(width), height_(height) {}

    Kind kind_;
    int width_;
    int height_;
};

}  // namespace adnet
