/*
 * Carries one animated value from the start of a play to its end. Enabling and restart both lead
 * to start_play, which resets the timing and shows the first value at once; update then adds the
 * time of later frames and calls advance. advance turns the elapsed time less the delay into an
 * eased share of the way, and show writes that share to the target. playing_ gates the updates,
 * live_ the restarts.
 */
#include "packages/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <glm/common.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace tween {

namespace {

// Channels stay within 0..1 when an overshooting curve swings past the end colour.
engine::Color mix(const engine::Color& a, const engine::Color& b, float share) {
    // At a share of 1.1, a channel going from 0.2 to 0.6 reaches 0.64 and keeps it, while one
    // going from 0 to 1 is held at 1.
    auto channel = [share](float x, float y) {
        return std::clamp(std::lerp(x, y, share), 0.0f, 1.0f);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// Has to accept the same components as show_color, or the warning would no longer match what gets
// coloured.
bool can_take_color(const engine::GameObject& object) {
    return object.get_component<engine::Image>() || object.get_component<engine::Text>() ||
           object.get_component<engine::MeshRenderer>();
}

void show_color(engine::GameObject& object, const engine::Color& color) {
    if (auto* image = object.get_component<engine::Image>()) {
        image->set_color(color);
    } else if (auto* text = object.get_component<engine::Text>()) {
        text->set_color(color);
    } else if (auto* renderer = object.get_component<engine::MeshRenderer>()) {
        // The renderer's own copy: a material shared with other renderers keeps its colour.
        renderer->material()->set_color(color);
    }
}

}  // namespace

void Tween::describe(engine::TypeInfo<Tween>& t) {
    t.field("property", &Tween::property);
    t.field("target", &Tween::target);
    t.field("from", &Tween::from);
    t.field("to", &Tween::to);
    t.field("from_color", &Tween::from_color);
    t.field("to_color", &Tween::to_color);
    t.field("from_fill", &Tween::from_fill);
    t.field("to_fill", &Tween::to_fill);
    t.field("duration", &Tween::duration);
    t.field("delay", &Tween::delay);
    t.field("ease", &Tween::ease);
    t.field("loop", &Tween::loop);
    t.field("ignore_time_scale", &Tween::ignore_time_scale);
    t.read_only<int32_t>("play_count", &Tween::play_count);
    t.read_only<bool>("is_playing", &Tween::is_playing);
    t.op("restart", &Tween::restart);
}

void Tween::on_enable() {
    live_ = true;
    start_play();
}

void Tween::on_disable() {
    live_ = false;
    // The target keeps the value last shown; enabling again begins a new play and does not resume
    // this one.
    playing_ = false;
}

void Tween::restart() {
    if (live_) start_play();
}

void Tween::update() {
    if (!playing_) return;
    const engine::TimeState& time = time_state();
    // The play has already shown its first value in this frame, whose delta covers time before the
    // play began.
    if (time.frame_count == start_frame_) return;
    elapsed_ += ignore_time_scale ? time.unscaled_delta_time : time.delta_time;
    advance();
}

void Tween::start_play() {
    play_count_ = engine::saturating_add(play_count_, 1);
    playing_ = true;
    elapsed_ = 0;
    // NaN fails the comparison as well, so it also ends up as 0.
    delay_ = delay > 0 ? delay : 0;
    start_frame_ = time_state().frame_count;
    warn_if_unusable();
    // With no delay and an unusable duration, the play already ends inside this call.
    advance();
}

void Tween::warn_if_unusable() const {
    const std::string who = "Tween on " + game_object().path() + ": ";
    const engine::GameObject* object = target_object();
    if (!object) {
        engine::Log::warning(who + "its target is gone; nothing is animated");
    } else if (property == TweenProperty::Color && !can_take_color(*object)) {
        engine::Log::warning(who + object->path() +
                             " has no Image, Text or MeshRenderer to colour; nothing is animated");
    } else if (property == TweenProperty::Fill && !object->get_component<engine::Image>()) {
        engine::Log::warning(who + object->path() + " has no Image to fill; nothing is animated");
    }
    if (!duration_usable()) {
        std::ostringstream text;
        text << who << "duration " << duration << " is not usable; the value jumps to its end";
        engine::Log::warning(text.str());
    }
}

void Tween::advance() {
    const double t = elapsed_ - delay_;
    // The tolerance keeps summed frame times that fall a hair short of the delay from costing
    // another frame.
    if (t + engine::kTimeEpsilon < 0) {
        show(0);
        return;
    }
    const double length = duration;
    const bool repeats = loop == TweenLoop::Loop || loop == TweenLoop::PingPong;
    // An unusable duration ends looping plays here too, which keeps a zero, NaN or infinite length
    // out of the divisions below. The final share of 1 bypasses the curve.
    if (!duration_usable() || (!repeats && t + engine::kTimeEpsilon >= length)) {
        playing_ = false;
        show(1);
        return;
    }
    if (!repeats) {
        show(eased(ease, static_cast<float>(std::max(t, 0.0) / length)));
        return;
    }
    // A whole number of rounds lands on the start of the next one.
    const double rounds = std::floor((t + engine::kTimeEpsilon) / length);
    // With a length of 2 and t at 3.5, rounds is 1 and within 0.75. The tolerance can round up to
    // a round that t has not quite reached, hence the max with 0.
    const auto within = static_cast<float>(std::max(t - rounds * length, 0.0) / length);
    // Odd rounds run back: the 0.75 above becomes 0.25 before easing, so the way back retraces the
    // curve in reverse.
    const bool backwards = loop == TweenLoop::PingPong && std::fmod(rounds, 2.0) == 1.0;
    show(eased(ease, backwards ? 1 - within : within));
}

void Tween::show(float share) {
    // Looked up at every show, as the target can go during a play; the play then runs out its time
    // without effect.
    engine::GameObject* object = target_object();
    if (!object) return;
    switch (property) {
        case TweenProperty::Scale:
            // glm::mix does not clamp, so an overshooting curve takes scale and position past
            // `to`, unlike colours.
            object->transform().set_local_scale(glm::mix(from, to, share));
            return;
        case TweenProperty::Position:
            object->transform().set_local_position(glm::mix(from, to, share));
            return;
        case TweenProperty::Color:
            show_color(*object, mix(from_color, to_color, share));
            return;
        case TweenProperty::Fill:
            if (auto* image = object->get_component<engine::Image>())
                image->set_fill_amount(std::lerp(from_fill, to_fill, share));
            return;
    }
}

engine::GameObject* Tween::target_object() const {
    // Only a handle that was never set means the tween's own object; a destroyed target keeps its
    // handle and comes back as null below.
    if (target.handle() == engine::Handle{}) return &game_object();
    return target.get();
}

bool Tween::duration_usable() const {
    return std::isfinite(duration) && duration > 0;
}

const engine::TimeState& Tween::time_state() const {
    // The tween's object must be in a scene that belongs to a world.
    return game_object().scene()->world()->time_state();
}

}  // namespace tween
