/*
 * Checks when SoundPlayer and SoundPlayer1 start their clip: a delay after the object becomes
 * active, dropped when the object is switched off and begun afresh when it is switched on, with a
 * cut-off as well for SoundPlayer1. add_player puts the component in a fresh scene, takes it live
 * and runs one frame; the tests then let time pass with run and read the backend's recorded calls
 * or the source's play count.
 */
#include "game/shell/SoundPlayer.h"

#include "engine/core/time.h"
#include "game/shell/SoundPlayer1.h"
#include "tests/game/sound/sound_fixture.h"

namespace sound_player_test {

constexpr const char* kPop = "sound-player-pop";
constexpr const char* kLong = "sound-player-long";

class SoundPlayerTest : public sound_fixture::SoundScene {
  protected:
    // A player on a live object of its own, its sound `delay` seconds after the
    // object becomes active.
    template <class Player>
    Player& add_player(engine::AudioClip* sound, float delay) {
        engine::GameObject* o = new_scene().create_object("Effect");
        auto* p = o->add_component<Player>();
        // Set before go_live, since the delay counts from the moment the object becomes active.
        p->soundClip = sound;
        p->delay = delay;
        go_live();
        frame();
        return *p;
    }
};

TEST_F(SoundPlayerTest, PlaysOnceTheDelayIsOverUnlessTheObjectWentInactive) {
    struct Case {
        const char* name;
        double inactive_at;  // < 0: stays active
        int plays;
    };
    const Case cases[] = {
        {"stays active", -1, 1},
        {"deactivated before the delay", 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same clip name, so the first one's Play would otherwise count in the
        // second.
        backend.clear();
        SoundPlayer& p = add_player<SoundPlayer>(clip(kPop, 0.3f), 1);
        if (c.inactive_at >= 0) {
            run(c.inactive_at);
            p.game_object().set_active(false);
        }
        // Staying active, 0.8 s is short of the 1 s delay and 2 s in all is past it. Deactivated
        // at 0.5 s, the old delay would have ended within this run, yet nothing may start.
        run(0.8);
        EXPECT_EQ(started(kPop), 0);
        run(1.2);
        EXPECT_EQ(started(kPop), c.plays);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    }
}

TEST_F(SoundPlayerTest, EachActivationStartsTheDelayAgain) {
    SoundPlayer& p = add_player<SoundPlayer>(clip(kPop, 0.3f), 1);
    run(0.6);
    p.game_object().set_active(false);
    p.game_object().set_active(true);
    run(0.6);
    // It is 1.2 s since the first activation but 0.6 s since the second, so a delay left running
    // would show here.
    EXPECT_EQ(started(kPop), 0);
    run(0.6);
    EXPECT_EQ(started(kPop), 1);
}

TEST_F(SoundPlayerTest, OneShotsOverlapOnTheObjectsOwnSource) {
    SoundPlayer& p = add_player<SoundPlayer>(clip(kPop, 2), 0.1f);
    auto* source = p.game_object().get_component<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    run(0.5);
    p.game_object().set_active(false);
    p.game_object().set_active(true);
    run(0.5);
    // The second shot starts at about 0.6 s, while the 2 s clip begun at 0.1 s is still sounding.
    EXPECT_EQ(source->play_count(), 2);
    EXPECT_EQ(p.game_object().get_components<engine::AudioSource>().size(), 1u);
}

TEST_F(SoundPlayerTest, UsesTheSourceTheObjectHasAndOneAddedBeforeStartIfNeeded) {
    engine::Scene& scene = new_scene();
    engine::GameObject* with = scene.create_object("With");
    auto* own = with->add_component<engine::AudioSource>();
    own->set_play_on_awake(false);
    auto* a = with->add_component<SoundPlayer>();
    a->soundClip = clip(kPop, 0.3f);
    auto* b = scene.create_object("Without")->add_component<SoundPlayer>();
    b->soundClip = a->soundClip;
    // Long enough to keep the delayed plays out of the counts, which then come from the direct
    // calls alone.
    a->delay = b->delay = 100;
    go_live();
    // Neither has started yet: a zero delay can come first.
    a->PlayDelayedSound();
    b->PlayDelayedSound();
    frame();

    EXPECT_EQ(own->play_count(), 1);
    auto* added = b->game_object().get_component<engine::AudioSource>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->play_count(), 1);
    EXPECT_EQ(b->game_object().get_components<engine::AudioSource>().size(), 1u);
}

TEST_F(SoundPlayerTest, WithoutAClipOnlyWarns) {
    add_player<SoundPlayer1>(nullptr, 0.2f);
    run(0.5);
    EXPECT_EQ(log.texts(engine::LogLevel::Warning),
              std::vector<std::string>{"No sound clip assigned."});
    EXPECT_EQ(backend.count(engine::NullAudioBackend::Op::Play), 0);
}

TEST_F(SoundPlayerTest, SoundPlayer1CutsALongSoundOffAfterMaxPlayTime) {
    SoundPlayer1& p = add_player<SoundPlayer1>(clip(kLong, 15), 0.5f);
    EXPECT_FLOAT_EQ(p.maxPlayTime, 10);
    // The sound starts at 0.5 s, so the cut is due at 10.5 s; the checks fall at about 0.6, 10.4
    // and 10.6 s.
    run(0.6);
    ASSERT_EQ(sounding(kLong), 1);
    run(9.8);
    EXPECT_EQ(sounding(kLong), 1);
    run(0.2);
    EXPECT_EQ(sounding(kLong), 0);
}

TEST_F(SoundPlayerTest, APausedGameHoldsTheDelayAndTheCutOff) {
    SoundPlayer1& p = add_player<SoundPlayer1>(clip(kLong, 15), 1);
    p.maxPlayTime = 2;
    engine::Time::set_time_scale(0);
    run(5);
    EXPECT_EQ(started(kLong), 0);

    engine::Time::set_time_scale(1);
    run(1.1);
    ASSERT_EQ(sounding(kLong), 1);
    engine::Time::set_time_scale(0);
    run(5);
    EXPECT_EQ(sounding(kLong), 1);

    engine::Time::set_time_scale(1);
    // In scaled time the sound started at 1 s and the clock was held at 1.1 s; this brings it to
    // 3.1 s, past the cut at 3 s. The 15 s clip would not have ended by itself.
    run(2);
    EXPECT_EQ(sounding(kLong), 0);
}

}  // namespace sound_player_test
