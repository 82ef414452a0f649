#pragma once
// A phone buzzes when the game asks it to vibrate; the desktop has no motor,
// so the view shakes a little instead: a few centimetres for a third of a
// second, fading out, for each new request.

#include "engine/render/render_backend.h"

namespace cargame {

class CameraShake {
  public:
    static constexpr float kLength = 0.3f;      // seconds of real time
    static constexpr float kAmplitude = 0.04f;  // metres at the start

    // `requests` is the platform's running count of vibrate requests.
    void update(int requests, float real_dt);
    bool shaking() const { return left_ > 0; }
    // Moves the camera by this frame's offset (nothing when still).
    void apply(engine::FrameView& view) const;

  private:
    int requests_seen_ = 0;
    float left_ = 0;
    float phase_ = 0;
};

}  // namespace cargame
