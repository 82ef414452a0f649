// The names QA scripts and content reach objects by, read back through the
// console from the fixture scene "Console Names", which holds one object of
// each class: a renamed class or property is an unknown name (a script
// error), a property that stopped reading its value a failed expectation.

#include <string>
#include <utility>
#include <vector>

#include "app/qa_console.h"
#include "engine/app/application.h"
#include "tests/support/game_scene.h"

namespace console_names_test {
namespace {

using cargame::QaConsole;

struct Row {
    const char* object;   // the class, as content and the console name it
    const char* subject;  // the console expression of its object in the fixture
    // Property (or "::static field") and the value the fixture gives it.
    std::vector<std::pair<const char*, const char*>> values;
    // Operations buttons and the scheduler run by name; each must run.
    std::vector<const char*> operations = {};
};

const std::vector<Row> kRows = {
    // Engine and package objects: every property QA scripts may use on them,
    // and the other names the shipped content sets.
    {"GameObject",
     "obj(/Sign)",
     {{"active", "true"},
      {"active_in_hierarchy", "true"},
      {"name", "\"Sign\""},
      {"tag", "\"Finish\""},
      {"position", "[1, 2, 3]"},
      {"child[0]", "obj(/Sign/Hidden)"},
      {"child[0].active", "false"},
      {"child[0].active_in_hierarchy", "false"},
      {"child_count", "1"},
      {"component[Behaviour]", "Behaviour@/Sign"},
      {"component[Button]", "null"}}},
    {"Behaviour", "Behaviour@/Sign", {{"enabled", "false"}}},
    {"Text",
     "Text@/Canvas/Title",
     {{"text", "\"Welcome\""},
      {"enabled", "true"},
      {"font_size", "40"},
      {"color", "[1, 0.5, 0, 1]"},
      {"alignment", "\"middle_center\""}}},
    {"RichText", "RichText", {{"text", "\"<b>30%</b>\""}, {"enabled", "true"}}},
    {"Image",
     "Image",
     {{"fill_amount", "0.25"},
      {"enabled", "true"},
      {"sprite", "null"},
      {"color", "[0.2, 0.4, 0.6, 1]"},
      {"fill_method", "\"horizontal\""},
      {"preserve_aspect", "true"}}},
    {"Button",
     "Button",
     {{"interactable", "false"}, {"enabled", "true"}, {"on_click.length", "1"}}},
    {"AudioSource",
     "AudioSource@/Speaker",
     {{"is_playing", "false"}, {"clip", "\"click\""}, {"play_count", "0"}}},
    {"Material",
     "MeshRenderer.material",
     {{"color", "[0.3, 1, 0.45, 0.6]"}, {"main_texture", "null"}, {"texture_offset", "[0, 0]"}}},
    {"MeshRenderer", "MeshRenderer", {{"enabled", "false"}, {"material", "\"checkpoint_effect\""}}},
    {"RigidBody", "RigidBody@/Crate", {{"linear_drag", "0.5"}, {"frozen", "true"}}},
    {"BoxCollider", "BoxCollider@/Zone", {{"enabled", "true"}, {"is_trigger", "true"}}},
    {"Tween", "Tween", {{"enabled", "false"}, {"play_count", "0"}}},
    {"VehicleController",
     "VehicleController",
     {{"max_engine_torque", "600"}, {"max_speed", "120"}, {"speed", "0"}, {"indicator", "0"}}},
    {"VehicleCamera", "VehicleCamera", {{"distance", "7"}, {"height", "2.5"}}},
    {"RectTransform",
     "RectTransform@/Canvas/Title",
     {{"anchor_min", "[0, 1]"},
      {"anchor_max", "[1, 1]"},
      {"pivot", "[0.5, 1]"},
      {"anchored_position", "[0, -20]"},
      {"size", "[0, 80]"},
      {"game_object", "obj(/Canvas/Title)"}}},
    {"Canvas",
     "Canvas",
     {{"enabled", "true"},
      {"reference_resolution", "[1280, 720]"},
      {"sort_order", "5"},
      {"screen_size", "[1280, 720]"}}},

    // The game's sound classes, by the names of the game's own code.
    {"SoundController",
     "SoundController",
     {{"click", "AudioSource@/Sound/Click"},
      {"BGMusic", "AudioSource@/Sound/Music"},
      {"musicOn", "obj(/Sound/MusicOn)"},
      {"musicOff", "obj(/Sound/MusicOff)"},
      {"soundOn", "obj(/Sound/SoundOn)"},
      {"soundOff", "obj(/Sound/SoundOff)"},
      {"::isMusic", "true"},
      {"::isSound", "true"},
      {"::Instance", "SoundController@/Sound"}},
     {"Music", "Sound", "PlayClick"}},
    {"SoundPlayer",
     "SoundPlayer",
     {{"soundClip", "\"hit\""}, {"delay", "2"}, {"audioSource", "AudioSource@/Hit"}},
     {"PlayDelayedSound"}},
    {"SoundPlayer1",
     "SoundPlayer1",
     {{"soundClip", "\"music\""},
      {"delay", "1"},
      {"audioSource", "AudioSource@/LongHit"},
      {"maxPlayTime", "4"}},
     {"PlayDelayedSound", "StopSound"}},
    {"soun_player",
     "soun_player",
     {{"sound1", "AudioSource@/Speaker"},
      {"sound2", "AudioSource@/Speaker"},
      {"sound3", "AudioSource@/Speaker"},
      {"sound4", "AudioSource@/Speaker"},
      {"sound5", "AudioSource@/Speaker"},
      {"sound6", "AudioSource@/Speaker"},
      {"sound7", "AudioSource@/Speaker"}},
     {"ss1", "ss2", "ss3", "ss4", "ss5", "ss6", "ss7"}},
    {"typewriterUI",
     "typewriterUI",
     {{"uiText", "Text@/Canvas/Typed"}, {"typeSpeed", "0.1"}, {"fullText", "\"Ready\""}},
     {"TypeText"}},
};

// The fixture scene names no assets (the fixture folder is also checked on
// its own, without the shipped content), so the console sets the shipped
// ones that are read back.
const char* const kSetUp =
    "load Console Names\n"
    "set AudioSource@/Speaker.clip \"click\"\n"
    "set MeshRenderer.material \"checkpoint_effect\"\n"
    "set SoundPlayer.soundClip \"hit\"\n"
    "set SoundPlayer1.soundClip \"music\"\n";

// One expect per value, then one call per operation.
std::string script_of(const Row& row) {
    std::string script;
    for (const auto& [property, value] : row.values) {
        const std::string step = property[0] == ':' ? "" : ".";
        script += "expect " + std::string(row.subject) + step + property + " == " + value + "\n";
    }
    for (const char* op : row.operations)
        script += "call " + std::string(row.subject) + "." + op + "\n";
    return script;
}

class ConsoleNames : public gametest::GameScene {};

TEST_F(ConsoleNames, EveryClassAndPropertyIsReadBackByItsName) {
    ASSERT_EQ(run_script(kSetUp), QaConsole::kPassed) << console_output();
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << errors();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.object);
        EXPECT_EQ(run_script(script_of(row)), QaConsole::kPassed) << console_output();
    }
}

}  // namespace
}  // namespace console_names_test
