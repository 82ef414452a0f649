#include "packages/tween/ease.h"

#include <algorithm>

namespace tween {

namespace {

// How far out_back swings past the end (the usual 10 % overshoot).
constexpr float kBackOvershoot = 1.70158f;

float out_bounce(float t) {
    // Four falling arcs, each a parabola that touches 1 where it lands.
    constexpr float kStiffness = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1 / kSpan) return kStiffness * t * t;
    if (t < 2 / kSpan) {
        t -= 1.5f / kSpan;
        return kStiffness * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kStiffness * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kStiffness * t * t + 0.984375f;
}

}  // namespace

float eased(Ease curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::OutBounce:
            return out_bounce(t);
    }
    return t;
}

}  // namespace tween
