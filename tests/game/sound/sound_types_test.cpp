/*
 * Registers the sound classes and then looks each one up by its string name, checking that it can
 * be created and that the listed fields, operations and statics are found. The expectations are
 * data: one table row per class, and one loop that does the same checks for each row.
 */
#include "game/shell/sound_types.h"

#include "engine/core/type_registry.h"
#include "tests/game/sound/sound_fixture.h"

namespace sound_types_test {

// The lists need not be complete: a member that is registered but not listed goes unnoticed.
struct Registered {
    const char* type;
    std::vector<const char*> fields;
    std::vector<const char*> ops;
    std::vector<const char*> statics;
};

// Content, buttons, the scheduler and the console reach these by name.
TEST(SoundTypesTest, EveryClassIsKnownByNameWithItsFieldsAndOperations) {
    register_sound_types();
    const Registered table[] = {
        {"SoundController",
         {"click", "BGMusic", "musicOff", "musicOn", "soundOff", "soundOn"},
         {"Music", "Sound", "PlayClick"},
         {"isMusic", "isSound", "Instance"}},
        {"SoundPlayer", {"soundClip", "delay", "audioSource"}, {"PlayDelayedSound"}, {}},
        {"SoundPlayer1",
         {"soundClip", "delay", "audioSource", "maxPlayTime"},
         {"PlayDelayedSound", "StopSound"},
         {}},
        {"soun_player",
         {"sound1", "sound2", "sound3", "sound4", "sound5", "sound6", "sound7"},
         {"ss1", "ss2", "ss3", "ss4", "ss5", "ss6", "ss7"},
         {}},
        {"typewriterUI", {"uiText", "typeSpeed", "fullText"}, {"TypeText"}, {}},
    };
    for (const Registered& r : table) {
        SCOPED_TRACE(r.type);
        const engine::ClassInfo* info = engine::TypeRegistry::instance().find(r.type);
        // Stops the test here because the lines below dereference info, so one unknown class also
        // leaves the rows after it unchecked.
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->can_create());
        for (const char* f : r.fields) EXPECT_NE(info->find_field(f), nullptr) << f;
        for (const char* o : r.ops) EXPECT_NE(info->find_op(o), nullptr) << o;
        for (const char* s : r.statics) EXPECT_NE(info->find_static(s), nullptr) << s;
    }
}

}  // namespace sound_types_test
