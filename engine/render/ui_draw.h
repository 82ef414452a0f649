#pragma once
// What a backend is asked to draw for the UI: styled runs of text and images
// at their screen rectangles. The UI layer fills these in; the backends only
// read them.

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/value_type.h"
#include "engine/render/rect.h"

namespace engine {

class Texture;

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumNames<TextAlignment> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"upper_left", 0},  {"upper_center", 1},  {"upper_right", 2},
                {"middle_left", 3}, {"middle_center", 4}, {"middle_right", 5},
                {"lower_left", 6},  {"lower_center", 7},  {"lower_right", 8}};
    }
};

// How much of an image shows when it is a fill bar.
enum class ImageFillMethod { None, Horizontal, Radial };

template <>
struct EnumNames<ImageFillMethod> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"none", 0}, {"horizontal", 1}, {"radial", 2}};
    }
};

struct TextStyle {
    bool bold = false;
    bool italic = false;
    int32_t size = 14;
    Color color{0, 0, 0, 1};
    bool operator==(const TextStyle&) const = default;
};

// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

struct UiTextDraw {
    Rect rect;
    std::vector<TextRun> runs;
    TextAlignment alignment = TextAlignment::UpperLeft;
};

struct UiImageDraw {
    Rect rect;
    const Texture* texture = nullptr;  // nullptr: a plain rectangle of the colour
    Color color;
    ImageFillMethod fill_method = ImageFillMethod::None;
    float fill_amount = 1;
    // Degrees counter-clockwise about the rectangle's centre (a steering
    // wheel turning); only a whole image (no fill) turns.
    float rotation = 0;
};

}  // namespace engine
