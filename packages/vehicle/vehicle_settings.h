#pragma once
// The on-screen control scheme chosen for this run of the application: 0
// touch buttons, 1 tilt, 2 steering wheel. It starts at 0 with every run and
// is never stored. Every VehicleControlCanvas that is switched on follows a
// change at once.

#include <cstdint>

namespace vehicle {

class VehicleSettings {
  public:
    static constexpr int32_t kTouchButtons = 0;
    static constexpr int32_t kTilt = 1;
    static constexpr int32_t kSteeringWheel = 2;

    static int32_t control_scheme() { return control_scheme_; }
    // False (with an error in the log, the scheme unchanged) for a number
    // that is not a scheme.
    static bool set_control_scheme(int32_t scheme);

  private:
    static inline int32_t control_scheme_ = kTouchButtons;
};

}  // namespace vehicle
