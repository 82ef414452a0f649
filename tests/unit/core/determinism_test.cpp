/*
 * Plays one randomly driven scene twice from the same seed and compares hashes of the end state,
 * then tests the random generator alone. Wanderers draw from the single global generator, both in
 * scheduled hops and in a routine, so the order in which the frame loop runs them is part of the
 * result: one call out of turn shifts the draws that follow. run_scripted_scene therefore seeds
 * that generator and resets the spawn counter before building a world, since both outlive a run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>

#include "engine/core/random.h"
#include "tests/unit/core/core_fixture.h"

namespace coretest {
namespace {

// Wanders on random hops (scheduled) and patrols (a routine); hops spawn and
// destroy other wanderers, so the run exercises most of the frame loop.
class Wanderer : public engine::Behaviour {
    ENGINE_COMPONENT(Wanderer, engine::Behaviour)
    static void describe(engine::TypeInfo<Wanderer>& t) { t.op("Hop", &Wanderer::Hop); }

    // Shared by the wanderers and kept between worlds. It numbers object names and caps spawning,
    // so a run that did not reset it would start with other names and end with another hash.
    static inline int spawned = 0;
    int32_t hops = 0;
    int32_t patrols = 0;
    int32_t fixed_steps = 0;

    void start() override {
        schedule("Hop", engine::Random::global().range(0.05f, 0.5f));
        engine::start_routine(this, Patrol());
    }
    void update() override { transform().translate({engine::Time::delta_time(), 0, 0}); }
    void fixed_update() override { ++fixed_steps; }

    void Hop() {
        engine::Random& rng = engine::Random::global();
        ++hops;
        transform().translate({0, rng.range(-1.0f, 1.0f), 0});
        // The upper bound is exclusive, so the roll is 0 to 5: 0 may spawn, 1 may destroy, and the
        // other four only move.
        const int32_t roll = rng.range(0, 6);
        const auto& all = engine::World::current().components();
        // The counter never goes down when a wanderer is destroyed. It stands at 5 after setup, so
        // hops add at most 35 more in a run.
        if (roll == 0 && spawned < 40) {
            engine::World::current()
                .create_object("W" + std::to_string(++spawned))
                ->add_component<Wanderer>();
        } else if (roll == 1 && all.size() > 3) {
            // The pick may be this wanderer's own object; Hop still goes on to the schedule call
            // below.
            engine::destroy(
                &all[static_cast<size_t>(rng.range(0, static_cast<int32_t>(all.size())))]
                     ->game_object());
        }
        schedule("Hop", rng.range(0.05f, 0.5f));
    }

    engine::Routine Patrol() {
        for (;;) {
            co_await engine::wait_seconds(engine::Random::global().range(0.1f, 0.4f));
            ++patrols;
            if (engine::Random::global().range(0, 3) == 0) game_object().set_active(false);
            co_await engine::wait_realtime(0.05);
        }
    }
};

// Unsigned arithmetic wraps, so long texts are fine, and unsigned char keeps bytes above 0x7F from
// being sign-extended into the high bits. An empty text returns the start value.
uint64_t fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Gives the exact bit pattern, so positions that would print alike in decimal still differ in the
// hash. For example, 1.0f becomes "1065353216".
std::string bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return std::to_string(u);
}

// Runs the scripted scene for 600 frames and hashes what is left of it.
uint64_t run_scripted_scene(uint64_t seed) {
    engine::Random::global().seed(seed);
    Wanderer::spawned = 0;
    engine::World w;
    auto scene = std::make_unique<engine::Scene>("Field");
    for (int i = 0; i < 5; ++i)
        scene->create_object("W" + std::to_string(++Wanderer::spawned))->add_component<Wanderer>();
    w.activate_scene(std::move(scene));
    for (int frame = 1; frame <= 600; ++frame) {
        if (frame == 300) engine::Time::set_time_scale(0.5f);
        // Patrols switch wanderers off; bring one back now and then.
        if (frame % 50 == 0)
            for (const auto& o : w.active_scene().objects())
                if (o->alive() && !o->active_self()) {
                    o->set_active(true);
                    // Only the first inactive object found is revived, at most once per 50 frames,
                    // so at most 12 times in a run.
                    break;
                }
        w.tick(kFrame);
    }
    // The generator's next value goes into the state too, which shows up a run that made a
    // different number of draws even if its objects look the same.
    std::string state = std::to_string(w.time_state().time) + " " +
                        std::to_string(engine::Random::global().value());
    for (const auto& o : w.active_scene().objects()) {
        const Wanderer* wd = o->get_component<Wanderer>();
        const glm::vec3 p = o->transform().position();
        state += "|" + o->name() + (o->active_self() ? "+" : "-") + bits(p.x) + "," + bits(p.y);
        if (wd)
            state += ":" + std::to_string(wd->hops) + "," + std::to_string(wd->patrols) + "," +
                     std::to_string(wd->fixed_steps);
    }
    return fnv1a(state);
}

TEST(CoreDeterminism, SameScriptedSceneEndsInTheSameState) {
    const uint64_t first = run_scripted_scene(7);
    EXPECT_EQ(run_scripted_scene(7), first);
    EXPECT_NE(run_scripted_scene(8), first);
}

TEST(CoreRandom, SameSeedGivesTheSameSequence) {
    engine::Random a(42), b(42), c(43);
    std::vector<int32_t> from_a, from_b, from_c;
    for (int i = 0; i < 50; ++i) {
        from_a.push_back(a.range(0, 1000));
        from_b.push_back(b.range(0, 1000));
        from_c.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(from_a, from_b);
    EXPECT_NE(from_a, from_c);
    a.seed(42);
    EXPECT_EQ(a.range(0, 1000), from_a[0]);
}

TEST(CoreRandom, IntRangeStaysInsideItsBoundsAndEmptyRangeGivesMin) {
    struct Case {
        int32_t min, max;
    };
    const Case cases[] = {
        {0, 4}, {-5, 5},
        {7, 8}, {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
        {3, 3}, {5, 2}};
    engine::Random rng(1);
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << "[" << tc.min << ", " << tc.max << ")");
        std::set<int32_t> seen;
        for (int i = 0; i < 400; ++i) {
            const int32_t v = rng.range(tc.min, tc.max);
            if (tc.max <= tc.min) {
                ASSERT_EQ(v, tc.min);
            } else {
                ASSERT_GE(v, tc.min);
                ASSERT_LT(v, tc.max);
            }
            seen.insert(v);
        }
        // Widened first, because the full int32 range is 4294967295 wide and would overflow an
        // int32 subtraction. The narrow subtraction in the next line is reached only for widths up
        // to 10.
        if (tc.max > tc.min && static_cast<int64_t>(tc.max) - tc.min <= 10) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(tc.max - tc.min));  // every value turns up
        }
    }
    for (int i = 0; i < 400; ++i) {
        const float f = rng.range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
}

}  // namespace
}  // namespace coretest
