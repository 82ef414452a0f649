#pragma once
// The driving school's rule component of the player's car: each lesson
// judges one traffic rule as the car meets the lesson's zones (indicators
// at the turns, the traffic light, the double line, the speed limit, the
// stop sign) and shows a verdict sign, a broken rule named on it; a broken
// rule never fails the lesson. Hint zones ahead of the rules show what the
// next one asks. Checkpoints and the parking zone act as in the city.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class Driving_School_Manager;

class Driving_school_collision : public engine::Behaviour {
    ENGINE_COMPONENT(Driving_school_collision, engine::Behaviour)
    static void describe(engine::TypeInfo<Driving_school_collision>& t);

  public:
    static constexpr double kVerdictSeconds = 2.5;
    static constexpr double kSpeedWarningSeconds = 2;
    static constexpr double kFastExitSeconds = 1;
    static constexpr float kWarningKmh = 40;
    static constexpr float kLimitKmh = 30;
    static constexpr float kStoppedBelowKmh = 1;
    static constexpr float kSlowExitKmh = 5;

    // Set when the car has come to rest in a stop zone; cleared when it
    // leaves one too fast.
    bool Stop = false;

    void update() override;
    void on_trigger_enter(engine::Collider& zone) override;
    void on_trigger_stay(engine::Collider& zone) override;
    void on_trigger_exit(engine::Collider& zone) override;

    // The speed rule of the speed-limit lesson, every frame.
    void speed();
    void offturnings();
    void ppoff();

  private:
    // The manager, when the lesson is one of the five; null otherwise.
    static Driving_School_Manager* lesson_manager();
    // A verdict; `breach` names what was wrong when the rule was not followed.
    void verdict(Driving_School_Manager& manager, bool followed, double seconds,
                 const char* breach = nullptr);
    // A hint zone acts once: its hint shown, the zone gone.
    static void give_hint(Driving_School_Manager& manager, engine::GameObject& zone);
    void judge_indicator(Driving_School_Manager& manager, engine::GameObject& zone, int32_t wanted);
    void judge_traffic_light(Driving_School_Manager& manager);
    float own_speed() const;
    // A stop zone of the stop-sign lesson: where the stop rule acts.
    static bool is_stop_zone(const engine::GameObject& zone);
    // One run of the stop-sign check, started at every physics step the car
    // stands in a stop zone.
    engine::Routine stop_run(engine::Ref<engine::GameObject> zone);

    // The stop zone where the car has stood its full stop (a run has found
    // it still at rest after its wait): leaving it fast breaks no rule.
    engine::Ref<engine::GameObject> stop_made_;
    // The speed-limit lesson's car was at the warning speed or over at the
    // last look: going over again is another broken rule.
    bool over_warning_ = false;
};
