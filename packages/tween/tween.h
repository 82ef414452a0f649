#pragma once
// Animates one value of a target object over `duration` seconds with an
// easing curve: its scale, its local position, its colour or its fill.
//
// A play starts each time the tween is enabled (and when its object becomes
// active), and again on restart(). A play shows `from` at once, also while
// its delay runs, so a restarted bar empties before it refills; the frame in
// which a play starts shows `from` and time counts from the next frame.
// `once` ends on `to` exactly and stops; `loop` starts over from `from` at
// every whole duration; `ping_pong` goes to `to` and back for ever. The delay
// comes once per play, not per round. Disabling the tween stops it where it is.
//
// Targets: `target`, or the tween's own object when it was never set (a
// target that has been destroyed animates nothing). Colour goes to the
// target's Image, else its Text, else its MeshRenderer's own copy of its
// material (other renderers sharing that material keep their colour); fill
// goes to its Image. A target without the component asked for gets one
// warning when a play starts and is left alone.
//
// Bad values: a duration that is not a positive finite number makes the
// value jump to `to` when the delay is over, with one warning per play; a
// negative or NaN delay counts as 0.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "packages/tween/ease.h"

namespace engine {
class GameObject;
struct TimeState;
}  // namespace engine

namespace tween {

enum class TweenProperty { Scale, Position, Color, Fill };
enum class TweenLoop { Once, Loop, PingPong };

class Tween : public engine::Behaviour {
    ENGINE_COMPONENT(Tween, engine::Behaviour)
    static void describe(engine::TypeInfo<Tween>& t);

    // What content files set. Read at every frame of a play, except the delay,
    // which is taken when a play starts.
    TweenProperty property = TweenProperty::Scale;
    engine::Ref<engine::GameObject> target;
    glm::vec3 from{0.0f};
    glm::vec3 to{1.0f};
    engine::Color from_color{1, 1, 1, 1};
    engine::Color to_color{1, 1, 1, 1};
    float from_fill = 0;
    float to_fill = 1;
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Linear;
    TweenLoop loop = TweenLoop::Once;
    // Real time instead of game time: keeps playing while the time scale is 0.
    bool ignore_time_scale = false;

    // Starts a new play from the beginning, counted like any other, even in
    // the middle of one. Does nothing while the tween is disabled or its object
    // inactive: enabling it starts a play anyway.
    void restart();
    bool is_playing() const { return playing_; }
    // Plays started so far (by enabling and by restart).
    int32_t play_count() const { return play_count_; }

    void on_enable() override;
    void on_disable() override;
    void update() override;

  private:
    void start_play();
    void warn_if_unusable() const;
    // Shows the value at `elapsed_` and stops the play when it is over.
    void advance();
    // Shows the value `share` of the way from `from` to `to` (1 is `to` exactly).
    void show(float share);
    engine::GameObject* target_object() const;
    bool duration_usable() const;
    const engine::TimeState& time_state() const;

    bool live_ = false;  // between on_enable and on_disable
    bool playing_ = false;
    int32_t play_count_ = 0;
    double elapsed_ = 0;  // since the play started, delay included
    double delay_ = 0;    // this play's delay, made sound
    int64_t start_frame_ = 0;
};

}  // namespace tween

template <>
struct engine::EnumNames<tween::TweenProperty> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"scale", 0}, {"position", 1}, {"color", 2}, {"fill", 3}};
    }
};

template <>
struct engine::EnumNames<tween::TweenLoop> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"once", 0}, {"loop", 1}, {"ping_pong", 2}};
    }
};
