/*
 * Chooses on each update between silence, pause and playing for one audio source, and tunes it to
 * the car while it plays. The order of the checks matters: silence comes first, then the stopped
 * clock, and only then resuming, tuning and starting. sounding_ and held_ remember what was done
 * to the source here, so fall_silent() stops only playback that was started or paused by this
 * component.
 */
#include "packages/vehicle/vehicle_engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

namespace {

float share(float value) {
    // NaN is caught first because std::clamp would pass it through.
    return std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void VehicleEngineSound::describe(engine::TypeInfo<VehicleEngineSound>& t) {
    t.field("idle_pitch", &VehicleEngineSound::idle_pitch);
    t.field("max_pitch", &VehicleEngineSound::max_pitch);
    t.field("idle_volume", &VehicleEngineSound::idle_volume);
    t.field("max_volume", &VehicleEngineSound::max_volume);
    t.field("source", &VehicleEngineSound::source);
}

float VehicleEngineSound::pitch_at(float speed_share) const {
    // With the default pitches, half of top speed gives 0.8 + 1.2 * 0.5 = 1.4.
    return idle_pitch + (max_pitch - idle_pitch) * share(speed_share);
}

float VehicleEngineSound::volume_at(float throttle) const {
    // The sign is dropped, so reversing is as loud as driving forward: -0.5 gives 0.35 + 0.45 *
    // 0.5 = 0.575 by default.
    return idle_volume + (max_volume - idle_volume) * share(std::fabs(throttle));
}

engine::AudioSource* VehicleEngineSound::own_source() {
    // The source found is kept in the field, so the lookup runs again only while it is unset.
    if (!source) source = get_component<engine::AudioSource>();
    if (!source && !warned_no_source_) {
        warned_no_source_ = true;
        engine::Log::warning("VehicleEngineSound on " + game_object().path() +
                             " has no AudioSource to play the engine on");
    }
    return source.get();
}

bool VehicleEngineSound::heard(const VehicleController* car) const {
    return car && car == VehicleController::active_player();
}

void VehicleEngineSound::update() {
    engine::AudioSource* s = own_source();
    if (!s) return;
    const auto* car = get_component<VehicleController>();
    if (!heard(car) || !s->is_active_and_enabled()) {
        fall_silent();
        return;
    }
    if (engine::Time::time_scale() == 0) {
        if (s->is_playing()) {
            s->pause();
            held_ = true;
        }
        // Leaving here also keeps the engine from being started while the clock stands still.
        return;
    }
    // Resumed before the is_playing() test below, so a paused clip carries on instead of being
    // started anew.
    if (held_) {
        s->unpause();
        held_ = false;
    }
    // Tuned before it starts, so the first sound is already right.
    follow(*s, *car);
    if (!s->is_playing()) start_engine(*s);
}

void VehicleEngineSound::on_disable() {
    fall_silent();
}

void VehicleEngineSound::start_engine(engine::AudioSource& s) {
    if (!s.clip()) {
        if (!warned_no_clip_) {
            warned_no_clip_ = true;
            engine::Log::warning("VehicleEngineSound on " + game_object().path() +
                                 ": its AudioSource has no engine clip");
        }
        return;
    }
    s.set_loop(true);
    s.play();
    // Read back rather than assumed; if play() did not take, the next update tries again.
    sounding_ = s.is_playing();
}

void VehicleEngineSound::fall_silent() {
    if (sounding_ || held_) {
        // Uses the field directly, so going silent neither searches for a source nor warns about
        // one.
        if (engine::AudioSource* s = source.get()) s->stop();
    }
    sounding_ = false;
    held_ = false;
}

void VehicleEngineSound::follow(engine::AudioSource& s, const VehicleController& car) {
    const float top = car.max_speed();
    // A top speed of 0 would divide by zero, so it counts as standing.
    s.set_pitch(pitch_at(top > 0 ? car.speed() / top : 0));
    // Only a throttle that drives counts: back on the throttle while rolling
    // forward (or forward while rolling back) brakes, and the engine idles.
    const float volume = volume_at(car.engine_throttle());
    if (volume != s.volume()) s.set_volume(volume);
}

}  // namespace vehicle
