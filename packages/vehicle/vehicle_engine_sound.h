#pragma once
// The car's engine sound. It sits on the car's object beside the
// VehicleController and plays a looping engine clip on an AudioSource (the
// one `source` points at, else the one on the same object): the pitch rises
// from idle_pitch to max_pitch with the share of max_speed the car is doing,
// and the volume from idle_volume to max_volume with the throttle that drives
// the car (forward, or back in reverse; not back while it still rolls
// forward, which brakes). Only the active player car is heard; another car, a disabled
// controller or a disabled engine sound is silent. While game time stands
// still (time scale 0) the sound is paused, and it carries on after.

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace vehicle {

class VehicleController;

class VehicleEngineSound : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleEngineSound, engine::Behaviour)
    static void describe(engine::TypeInfo<VehicleEngineSound>& t);

    // The pitch and volume for a car at `speed_share` (0 standing, 1 at
    // max_speed) with `throttle` (-1 to 1); shares out of range are clamped.
    float pitch_at(float speed_share) const;
    float volume_at(float throttle) const;

    float idle_pitch = 0.8f;
    float max_pitch = 2.0f;
    float idle_volume = 0.35f;
    float max_volume = 0.8f;
    engine::Ref<engine::AudioSource> source;

    void update() override;
    void on_disable() override;

  private:
    engine::AudioSource* own_source();
    bool heard(const VehicleController* car) const;
    void start_engine(engine::AudioSource& s);
    void fall_silent();
    void follow(engine::AudioSource& s, const VehicleController& car);

    bool sounding_ = false;  // the engine clip was started here and not stopped
    bool held_ = false;      // paused here while game time stands still
    bool warned_no_source_ = false;
    bool warned_no_clip_ = false;
};

}  // namespace vehicle
