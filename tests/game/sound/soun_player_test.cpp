/*
 * Checks that the operations ss1 to ss7 of a soun_player each start the one source in the matching
 * field, and that an empty field is logged as an error without stopping the others. The tests wire
 * the sources before the scene goes live, call the operations by name through call_op and read the
 * sources' play counts.
 */
#include "game/shell/soun_player.h"

#include "tests/game/sound/sound_fixture.h"

namespace soun_player_test {

class SounPlayerTest : public sound_fixture::SoundScene {
  protected:
    // sound1 to sound7 as the fields of a soun_player, in order.
    static engine::Ref<engine::AudioSource>& slot(soun_player& p, int number) {
        // The number must be 1 to 7. The result is a reference to the field itself, so the caller
        // can assign to it.
        engine::Ref<engine::AudioSource>* slots[] = {&p.sound1, &p.sound2, &p.sound3, &p.sound4,
                                                     &p.sound5, &p.sound6, &p.sound7};
        return *slots[number - 1];
    }
};

TEST_F(SounPlayerTest, EachOperationPlaysItsOwnSoundOnly) {
    engine::Scene& scene = new_scene();
    auto* player = scene.create_object("Sounds")->add_component<soun_player>();
    std::vector<engine::AudioSource*> sources;
    for (int n = 1; n <= 7; ++n) {
        auto* s =
            scene.create_object("Sound" + std::to_string(n))->add_component<engine::AudioSource>();
        s->set_clip(clip("soun-player-" + std::to_string(n), 0.5f));
        s->set_play_on_awake(false);
        slot(*player, n) = s;
        sources.push_back(s);
    }
    go_live();
    frame();

    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        call_op(*player, "ss" + std::to_string(n));
        // The counts add up over the passes: after ss3, sources 1 to 3 stand at one play and 4 to
        // 7 at none.
        for (int k = 1; k <= 7; ++k) EXPECT_EQ(sources[k - 1]->play_count(), k <= n ? 1 : 0) << k;
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(SounPlayerTest, AnUnsetSoundIsReportedAndTheOthersStillPlay) {
    engine::Scene& scene = new_scene();
    auto* player = scene.create_object("Sounds")->add_component<soun_player>();
    auto* s = scene.create_object("Sound2")->add_component<engine::AudioSource>();
    s->set_clip(clip("soun-player-2", 0.5f));
    s->set_play_on_awake(false);
    player->sound2 = s;
    go_live();
    frame();

    // The unset sound goes first, so ss2 shows that the player still works after the error.
    call_op(*player, "ss5");
    call_op(*player, "ss2");
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{"soun_player on /Sounds: ss5 has no sound5 to play"});
    EXPECT_EQ(s->play_count(), 1);
}

}  // namespace soun_player_test
