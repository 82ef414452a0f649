#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) turns
// into the share of the way from `from` to `to` that the value has gone.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/value_type.h"

namespace tween {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, OutBounce };

// 0 at 0 and 1 at 1 for every curve; out_back overshoots past 1 before it
// settles. `t` is clamped to 0..1; an unknown curve counts as linear.
float eased(Ease curve, float t);

}  // namespace tween

template <>
struct engine::EnumNames<tween::Ease> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"linear", 0},      {"in_quad", 1},  {"out_quad", 2},
                {"in_out_quad", 3}, {"out_back", 4}, {"out_bounce", 5}};
    }
};
