#include "app/camera_shake.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace cargame {

void CameraShake::update(int requests, float real_dt) {
    if (requests != requests_seen_) {
        requests_seen_ = requests;
        left_ = kLength;
    }
    if (left_ <= 0) return;
    left_ = std::max(0.0f, left_ - real_dt);
    phase_ += real_dt;
}

void CameraShake::apply(engine::FrameView& view) const {
    if (!shaking() || !view.has_camera) return;
    // Two unrelated frequencies per axis read as a shake, not a wobble.
    const float fade = left_ / kLength;
    const glm::vec3 offset{std::sin(phase_ * 71.0f) + 0.5f * std::sin(phase_ * 113.0f),
                           std::sin(phase_ * 89.0f + 1.3f) + 0.5f * std::sin(phase_ * 131.0f), 0};
    // Each axis swings up to 1.5, so the offset is at most 1.5 * sqrt(2) long.
    constexpr float kLongestSwing = 1.5f * 1.41421356f;
    view.view =
        glm::translate(glm::mat4(1.0f), offset * (kAmplitude * fade / kLongestSwing)) * view.view;
}

}  // namespace cargame
