/*
 * Follows a tween through time: when a play starts, restarts, holds, loops and ends. Each test
 * builds its own `TweenScene`, sets the tween's fields, calls `go_live` and then steps the world
 * by 1/50 s. The basic tween takes the scale linearly from 0 to 1 in one second, so the x scale
 * read back is the share of the way gone. Fields are set before `go_live` because that call starts
 * the first play and already writes the start value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "packages/tween/tween.h"
#include "tests/unit/tween/tween_fixture.h"

namespace {

using tween::Ease;
using tween::Tween;
using tween::TweenLoop;
using tweentest::TweenScene;

// Switches the tween on in the next physics step once armed, as a hit does.
class HitSwitch : public engine::Behaviour {
    ENGINE_COMPONENT(HitSwitch, engine::Behaviour)
    engine::Ref<Tween> tween;
    bool armed = false;
    // Fires once for each arming. The flag is cleared even if there is no tween, so later physics
    // steps do nothing.
    void fixed_update() override {
        if (armed && tween) tween->set_enabled(true);
        armed = false;
    }
};

// One axis is enough, as `scale_tween` gives all three the same start and end.
float scale_x(const Tween& t) {
    return t.game_object().transform().local_scale().x;
}

TEST(TweenPlay, PlaysOnEnableRestartsFromTheStartAndStopsWhenDisabled) {
    TweenScene s;
    Tween* t = s.scale_tween(s.object("Button"));
    s.go_live();
    EXPECT_EQ(t->play_count(), 1);
    EXPECT_TRUE(t->is_playing());
    // No tick has run yet: enabling itself writes the start value, so the old scale is not seen
    // for a frame.
    EXPECT_EQ(scale_x(*t), 0.0f);

    s.run(0.5);
    // Values on the way are sums of many small steps and get a tolerance. The end value is
    // compared exactly.
    EXPECT_NEAR(scale_x(*t), 0.5f, 1e-4);
    // The showroom restarts its bars through the registered operation.
    engine::class_of<Tween>().find_op("restart")->invoke(t, {});
    EXPECT_EQ(t->play_count(), 2);
    EXPECT_EQ(scale_x(*t), 0.0f);
    s.run(0.5);
    EXPECT_NEAR(scale_x(*t), 0.5f, 1e-4);
    EXPECT_TRUE(t->is_playing());
    s.run(0.5);
    EXPECT_EQ(scale_x(*t), 1.0f);
    EXPECT_FALSE(t->is_playing());

    // Restarting a finished play plays it again.
    t->restart();
    EXPECT_EQ(t->play_count(), 3);
    s.run(0.3);
    // Disabling keeps the scale where it is, near 0.3, and neither resets it nor jumps to the end.
    t->set_enabled(false);
    EXPECT_FALSE(t->is_playing());
    const float held = scale_x(*t);
    EXPECT_NEAR(held, 0.3f, 1e-4);
    s.run(0.5);
    // A disabled tween ignores `restart`: the count stays at 3 and the held scale is not touched.
    t->restart();
    EXPECT_EQ(t->play_count(), 3);
    EXPECT_EQ(scale_x(*t), held);

    t->set_enabled(true);
    // Enabling starts a new play from 0 and does not resume the one held at 0.3.
    EXPECT_EQ(t->play_count(), 4);
    EXPECT_EQ(scale_x(*t), 0.0f);
    s.run(0.2);
    t->game_object().set_active(false);
    EXPECT_FALSE(t->is_playing());
    // A restart on an inactive object is neither counted nor kept for later: activating it brings
    // the count to 5, not 6.
    t->restart();
    t->game_object().set_active(true);
    EXPECT_EQ(t->play_count(), 5);
    EXPECT_TRUE(t->is_playing());

    const engine::ClassInfo& info = engine::class_of<Tween>();
    EXPECT_EQ(std::get<int32_t>(info.find_field("play_count")->get(t)), 5);
    EXPECT_EQ(std::get<bool>(info.find_field("is_playing")->get(t)), true);
}

TEST(TweenPlay, APlayStartedDuringAFrameBeginsWithTheNextOne) {
    // The car hits the cone in the physics step, before the frame's updates:
    // the frame of the hit shows the start of the animation all the same.
    TweenScene s;
    engine::GameObject* cone = s.object("Cone");
    Tween* t = s.scale_tween(cone);
    auto* hit = cone->add_component<HitSwitch>();
    hit->tween = t;
    s.go_live();
    s.run(0.1);
    t->set_enabled(false);
    hit->armed = true;
    s.world.tick(tweentest::kStep);
    // The second play proves that the physics step ran inside this tick.
    EXPECT_EQ(t->play_count(), 2);
    // The scale is 0 and not 0.02, so the frame that started the play does not also advance it.
    EXPECT_EQ(scale_x(*t), 0.0f);
    s.run(0.5);
    EXPECT_NEAR(scale_x(*t), 0.5f, 1e-4);
}

TEST(TweenPlay, TimeScaleZeroHoldsGameTimeTweensOnly) {
    TweenScene s;
    Tween* game = s.scale_tween(s.object("Bar"));
    Tween* menu = s.scale_tween(s.object("PauseTitle"));
    menu->ignore_time_scale = true;
    s.go_live();
    // The scale is set by a static call and not on this scene, so it has to be put back to 1
    // before the test ends.
    engine::Time::set_time_scale(0);
    s.run(0.5);
    EXPECT_EQ(scale_x(*game), 0.0f);
    EXPECT_TRUE(game->is_playing());
    EXPECT_NEAR(scale_x(*menu), 0.5f, 1e-4);
    engine::Time::set_time_scale(1);
    s.run(0.5);
    // The game tween has moved only since the scale went back to 1, half a second, while the menu
    // tween has had its full second.
    EXPECT_NEAR(scale_x(*game), 0.5f, 1e-4);
    EXPECT_EQ(scale_x(*menu), 1.0f);
}

TEST(TweenPlay, LoopsWrapAndPingPongsTurnBack) {
    struct Case {
        TweenLoop loop;
        Ease ease;
        double at;
        float share;
        bool playing;
    };
    // A pass lasts one second, so `at` is also the number of passes. At 1.2 a ping-pong is 0.2
    // into its way back and shows 0.8; at 2.2 it is on its way out again at 0.2. At 1.7 the easing
    // is applied to the remaining 0.3, giving 0.3 * 0.3 = 0.09, where mirroring the eased value
    // would give 1 - 0.49 = 0.51.
    const Case cases[] = {
        {TweenLoop::Once, Ease::Linear, 1.4, 1.0f, false},
        {TweenLoop::Loop, Ease::Linear, 1.2, 0.2f, true},
        {TweenLoop::Loop, Ease::Linear, 3.5, 0.5f, true},
        {TweenLoop::PingPong, Ease::Linear, 1.0, 1.0f, true},
        {TweenLoop::PingPong, Ease::Linear, 1.2, 0.8f, true},
        {TweenLoop::PingPong, Ease::Linear, 2.2, 0.2f, true},
        // Going back retraces the way out: in_quad at 0.3 of the way.
        {TweenLoop::PingPong, Ease::InQuad, 1.7, 0.09f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.loop) << " at " << c.at);
        TweenScene s;
        Tween* t = s.scale_tween(s.object("Arrow"));
        t->loop = c.loop;
        t->ease = c.ease;
        s.go_live();
        s.run(c.at);
        EXPECT_NEAR(scale_x(*t), c.share, 1e-4);
        EXPECT_EQ(t->is_playing(), c.playing);
        // Further passes belong to the same play and are not counted.
        EXPECT_EQ(t->play_count(), 1);
    }
}

TEST(TweenPlay, DelayHoldsFromAndBadDelaysCountAsNone) {
    struct Case {
        float delay;
        double at;
        float share;
    };
    // `at` includes the delay: with 0.5 s of delay, 1.0 s leaves half a second of movement. The
    // negative and NaN delays give the same 0.5 after half a second as no delay would.
    const Case cases[] = {
        {0.5f, 0.4, 0.0f},
        {0.5f, 1.0, 0.5f},
        {0.5f, 1.5, 1.0f},
        {-3.0f, 0.5, 0.5f},
        {std::numeric_limits<float>::quiet_NaN(), 0.5, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " at " << c.at);
        TweenScene s;
        engine::GameObject* bar = s.object("Bar");
        // A scale unlike both ends, so the 0 after `go_live` shows that the start value is written
        // when the delay begins and not when it is over.
        bar->transform().set_local_scale(glm::vec3(7));
        Tween* t = s.scale_tween(bar);
        t->delay = c.delay;
        s.go_live();
        EXPECT_EQ(scale_x(*t), 0.0f);
        s.run(c.at);
        EXPECT_NEAR(scale_x(*t), c.share, 1e-4);
    }
}

TEST(TweenPlay, UnusableDurationJumpsToTheEndWithOneWarningPerPlay) {
    const float durations[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
    for (float duration : durations) {
        SCOPED_TRACE(duration);
        engine::LogCapture log;
        TweenScene s;
        Tween* instant = s.scale_tween(s.object("Instant"));
        instant->duration = duration;
        // A ping-pong would otherwise go on without end. With no usable duration it must stop at
        // once, and at the end value.
        instant->loop = TweenLoop::PingPong;
        Tween* delayed = s.scale_tween(s.object("Delayed"));
        delayed->duration = duration;
        delayed->delay = 0.5f;
        s.go_live();
        EXPECT_EQ(scale_x(*instant), 1.0f);
        EXPECT_FALSE(instant->is_playing());
        // The delay still counts with a bad duration: the start value is held for 0.5 s, and then
        // comes the jump.
        EXPECT_EQ(scale_x(*delayed), 0.0f);
        s.run(0.5);
        EXPECT_EQ(scale_x(*delayed), 1.0f);
        // One warning from each of the two tweens. The frames run in between add no more.
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 2);
        instant->restart();
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 3);
        EXPECT_TRUE(log.has(engine::LogLevel::Warning, "/Instant"));
    }
}

}  // namespace
