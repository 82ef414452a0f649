// The car's engine sound in a small driving scene at the fixed step, heard
// through the recording backend: its pitch follows the speed, its volume the
// throttle, and only the active player car makes it.

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_engine_sound.h"
#include "tests/unit/vehicle/vehicle_fixture.h"

namespace {

using Op = engine::NullAudioBackend::Op;

// Handles to one car's parts. The pointers own nothing: the components belong to the car's game
// object in the fixture's world.
struct EngineCar {
    vehicle::VehicleController* controller;
    engine::AudioSource* source;
    vehicle::VehicleEngineSound* sound;
};

// Adds a recording backend to the vehicle fixture. Tests move the scene on with steps() or
// seconds() and then compare what the AudioSource reports with the calls the backend received.
class EngineSoundTest : public vehicletest::VehicleTest {
  protected:
    EngineSoundTest() { engine::AudioBackend::set_current(&backend); }
    ~EngineSoundTest() override {
        // The time scale is global and outlives the fixture, so a test that halts time must not
        // pass that on to the next one.
        engine::Time::set_time_scale(1);
        // This body runs before the backend member is destroyed and before the base fixture is
        // torn down, so nothing can reach a dead backend through the global pointer.
        engine::AudioBackend::set_current(nullptr);
    }

    // A car with max_speed 100 km/h and the engine sound on its root, as the
    // car prefabs have it.
    EngineCar engine_car(const std::string& name = "Car", float x = 0, float max_speed = 100) {
        vehicletest::CarPlan plan;
        plan.name = name;
        plan.max_speed = max_speed;
        plan.position.x = x;
        vehicle::VehicleController* car = this->car(plan);
        auto* source = car->game_object().add_component<engine::AudioSource>();
        // With this off, only the engine sound component starts the voice, which the Play counts
        // in the tests rely on.
        source->set_play_on_awake(false);
        source->set_clip(&engine_clip);
        auto* sound = car->game_object().add_component<vehicle::VehicleEngineSound>();
        return {car, source, sound};
    }

    // The last call of that kind the backend had, if any.
    std::optional<engine::NullAudioBackend::Call> last(Op op) const {
        // Each match overwrites the one before, so the latest call remains; the result is empty if
        // there was none.
        std::optional<engine::NullAudioBackend::Call> found;
        for (const auto& c : backend.calls())
            if (c.op == op) found = c;
        return found;
    }

    // The volume and pitch the backend was last told for the voice.
    float heard_volume(engine::VoiceId voice) const {
        // A Play call carries the starting volume, so it counts as well as later Volume calls.
        float v = 0;
        for (const auto& c : backend.calls())
            if (c.voice == voice && (c.op == Op::Play || c.op == Op::Volume)) v = c.volume;
        return v;
    }
    float heard_pitch(engine::VoiceId voice) const {
        // Voices start at pitch 1 and the backend is told only of other values, so 1 is right when
        // no Pitch call was made.
        float p = 1;
        for (const auto& c : backend.calls())
            if (c.voice == voice && c.op == Op::Pitch) p = c.pitch;
        return p;
    }

    engine::NullAudioBackend backend;
    engine::AudioClip engine_clip{"engine", 1.0f};
    // Being a member, it captures from before the car is built until the test ends, so warnings
    // given during set-up are counted too.
    engine::LogCapture log;
};

TEST_F(EngineSoundTest, StartsLoopingAtIdleTunedFromItsFirstSound) {
    EngineCar car = engine_car();
    // Pins the speed the controller reports, so the car settling on its wheels cannot move the
    // pitch away from idle.
    car.controller->hold_speed_reading(0);
    steps(5);
    // Has to be an ASSERT, because the next line dereferences the last Play call.
    ASSERT_EQ(backend.count(Op::Play), 1);
    const auto play = *last(Op::Play);
    EXPECT_EQ(play.clip, "engine");
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.volume, 0.35f);
    ASSERT_TRUE(last(Op::Pitch));
    EXPECT_EQ(last(Op::Pitch)->voice, play.voice);
    EXPECT_FLOAT_EQ(last(Op::Pitch)->pitch, 0.8f);
    EXPECT_TRUE(car.source->is_playing());
    EXPECT_EQ(backend.count(Op::Stop), 0);
}

TEST_F(EngineSoundTest, PitchFollowsTheSpeedShareAndVolumeTheThrottle) {
    EngineCar car = engine_car();
    steps(2);
    const engine::VoiceId voice = last(Op::Play)->voice;
    // Pitch runs from 0.8 to 2.0 with the share of max_speed: 25 of 100 km/h gives 0.8 + 0.25 *
    // 1.2 = 1.1. Volume runs from 0.35 to 0.8 with the size of the throttle: half gives 0.35 + 0.5
    // * 0.45 = 0.575.
    const struct {
        float kmh, throttle, pitch, volume;
    } cases[] = {
        {0, 0, 0.8f, 0.35f},   {25, 0.5f, 1.1f, 0.575f},
        {50, 1, 1.4f, 0.8f},   {100, -1, 2.0f, 0.8f},  // reversing revs the engine as much
        {150, 0, 2.0f, 0.35f},  // beyond max_speed the pitch stays at its top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kmh);
        car.controller->hold_speed_reading(c.kmh);
        car.controller->set_throttle(c.throttle);
        steps(1);
        EXPECT_NEAR(car.source->pitch(), c.pitch, 1e-5);
        EXPECT_NEAR(car.source->volume(), c.volume, 1e-5);
        EXPECT_NEAR(heard_pitch(voice), c.pitch, 1e-5);
        EXPECT_NEAR(heard_volume(voice), c.volume, 1e-5);
    }
    // All changes went to the voice that was already playing; a restart would break the loop
    // audibly and leave the voice id taken above out of date.
    EXPECT_EQ(backend.count(Op::Play), 1);
}

TEST_F(EngineSoundTest, RisesWithTheCarAsItDrivesOff) {
    // The higher top speed keeps the car below its maximum for the three seconds of driving; once
    // the share reached 1 the pitch would stop rising and the check on its growth would fail.
    EngineCar car = engine_car("Car", 0, 160);
    seconds(1);  // settles on its wheels
    car.controller->set_throttle(1);
    float pitch_before = car.source->pitch();
    for (int second = 0; second < 3; ++second) {
        seconds(1);
        const float share = car.controller->speed() / car.controller->max_speed();
        ASSERT_LT(share, 1);
        // Here the speed comes from the simulation, so the expected pitch is computed from the
        // car's actual share instead of a fixed number.
        EXPECT_NEAR(car.source->pitch(), car.sound->pitch_at(share), 1e-5);
        EXPECT_GT(car.source->pitch(), pitch_before + 0.05f);
        pitch_before = car.source->pitch();
    }
    EXPECT_FLOAT_EQ(car.source->volume(), 0.8f);
    // No throttle: the volume falls back at once while the pitch follows the car down.
    car.controller->set_throttle(0);
    steps(1);
    EXPECT_FLOAT_EQ(car.source->volume(), 0.35f);
    // The car is still rolling one step after the throttle is released, so the pitch has not
    // dropped to its idle value.
    EXPECT_GT(car.source->pitch(), 0.8f);
}

// Braking is not driving: back on the throttle while the car rolls forward
// (the way the keys and the pedals brake) and the brake pedal alone leave the
// engine at idle, as does forward throttle while it rolls back; once the car
// stands, back on the throttle reverses and the engine works again.
TEST_F(EngineSoundTest, BrakingLeavesTheEngineAtIdleWhileDrivingRevsIt) {
    EngineCar car = engine_car("Car", 0, 160);
    seconds(1);  // settles on its wheels
    car.controller->set_throttle(1);
    seconds(2);
    ASSERT_GT(car.controller->forward_speed(), 20);
    EXPECT_FLOAT_EQ(car.source->volume(), 0.8f);

    car.controller->set_throttle(0);
    car.controller->set_brake(1);
    steps(1);
    EXPECT_FLOAT_EQ(car.source->volume(), 0.35f);
    car.controller->set_brake(0);
    car.controller->set_throttle(-1);
    steps(1);
    EXPECT_GT(car.controller->forward_speed(), 5);
    EXPECT_FLOAT_EQ(car.source->volume(), 0.35f);
    EXPECT_FLOAT_EQ(car.controller->engine_throttle(), 0);

    // Still back on the throttle: the car stops, then reverses under power.
    seconds(4);
    ASSERT_LT(car.controller->forward_speed(), -2);
    EXPECT_FLOAT_EQ(car.source->volume(), 0.8f);
    car.controller->set_throttle(0.5f);
    steps(1);
    EXPECT_FLOAT_EQ(car.source->volume(), 0.35f);
}

TEST_F(EngineSoundTest, OnlyTheActivePlayerCarIsHeard) {
    EngineCar first = engine_car("First");
    EngineCar second = engine_car("Second", 10);
    steps(2);
    EXPECT_TRUE(first.source->is_playing());
    // The second car has the same set-up and stays silent while the first is active.
    EXPECT_FALSE(second.source->is_playing());
    EXPECT_EQ(backend.count(Op::Play), 1);

    // The player takes the second car: the first falls silent, the second starts.
    first.controller->is_player = false;
    // Nothing is changed on the second car itself; it has to notice within one step that the first
    // no longer counts.
    steps(1);
    EXPECT_FALSE(first.source->is_playing());
    EXPECT_TRUE(second.source->is_playing());
    // The handover is one Stop and one new Play. The source that was playing is not moved to the
    // other car.
    EXPECT_EQ(backend.count(Op::Stop), 1);
    EXPECT_EQ(backend.count(Op::Play), 2);
}

TEST_F(EngineSoundTest, DisablingTheCarOrTheSoundSilencesIt) {
    struct Case {
        const char* what;
        void (*off)(EngineCar&);
        void (*on)(EngineCar&);
    };
    // Each off has a matching on, because all cases share one car and the next case needs it
    // sounding again.
    const Case cases[] = {
        {"controller disabled", [](EngineCar& c) { c.controller->set_enabled(false); },
         [](EngineCar& c) { c.controller->set_enabled(true); }},
        {"engine sound disabled", [](EngineCar& c) { c.sound->set_enabled(false); },
         [](EngineCar& c) { c.sound->set_enabled(true); }},
        {"not the player", [](EngineCar& c) { c.controller->is_player = false; },
         [](EngineCar& c) { c.controller->is_player = true; }},
    };
    EngineCar car = engine_car();
    steps(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counts start afresh for each case, so the Play from the set-up or from the previous case
        // is left out.
        backend.clear();
        c.off(car);
        steps(3);
        EXPECT_FALSE(car.source->is_playing());
        // Three silent steps give a single Stop, so it is sent on the change and not repeated
        // every step.
        EXPECT_EQ(backend.count(Op::Stop), 1);
        EXPECT_EQ(backend.count(Op::Play), 0);
        c.on(car);
        steps(1);
        EXPECT_TRUE(car.source->is_playing());
        EXPECT_EQ(backend.count(Op::Play), 1);
    }
}

TEST_F(EngineSoundTest, PausesWhileGameTimeStandsStill) {
    EngineCar car = engine_car();
    steps(2);
    engine::Time::set_time_scale(0);
    steps(5);
    // Five steps at scale 0 give one Pause. A paused source reports that it is not playing, and
    // this must not lead the sound to start it again.
    EXPECT_EQ(backend.count(Op::Pause), 1);
    EXPECT_FALSE(car.source->is_playing());
    engine::Time::set_time_scale(1);
    steps(1);
    EXPECT_EQ(backend.count(Op::Resume), 1);
    // The count is still the one from the start: the voice continues from where it was paused
    // instead of beginning anew.
    EXPECT_EQ(backend.count(Op::Play), 1);
    EXPECT_TRUE(car.source->is_playing());
}

TEST_F(EngineSoundTest, WithoutASourceOrAClipItSaysSoOnceAndStaysQuiet) {
    vehicletest::CarPlan bare;
    bare.name = "Bare";
    vehicle::VehicleController* car = this->car(bare);
    car->game_object().add_component<vehicle::VehicleEngineSound>();
    steps(10);
    // Ten steps with the same lack give one warning, not ten.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, "no AudioSource"));

    log.clear();
    // The source is added after the component has already complained. The changed message shows
    // that it was found, and that now only the clip is lacking.
    car->game_object().add_component<engine::AudioSource>()->set_play_on_awake(false);
    steps(10);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, "no engine clip"));
    EXPECT_EQ(backend.count(Op::Play), 0);
}

TEST_F(EngineSoundTest, PlaysOnTheSourceItIsGiven) {
    EngineCar car = engine_car();
    engine::GameObject* speaker = world.create_object("Speaker", &car.controller->game_object());
    auto* own = speaker->add_component<engine::AudioSource>();
    own->set_play_on_awake(false);
    own->set_clip(&engine_clip);
    // Set before the first step, so the sound never starts on the car's own source. That one has a
    // clip too and would otherwise be used.
    car.sound->source = own;
    steps(2);
    EXPECT_TRUE(own->is_playing());
    EXPECT_FALSE(car.source->is_playing());
}

}  // namespace
