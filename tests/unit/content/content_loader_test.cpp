// The build list, the order of the content roots, names that would leave
// the content folders, and the validator.

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "tests/unit/content/content_test_support.h"

namespace content_test {
namespace {

// Drives the content loader over temporary folders, an extra root searched first and a shipped
// root behind it, and checks which files it accepts and the exact words it uses to refuse one.
// Loading the build list, building a scene and placing a prefab report failure through the log and
// return false or null, so those tests capture the log. The validator hands its errors back as a
// list instead. The last test leaves the temporary folders and runs the same loader over the real
// fixtures and content.
class ContentLoaderTest : public ContentTest {
  protected:
    // Error messages begin with this path as the loader prints it, so a test has to append just
    // the part that follows.
    std::string build_file() const { return shown(shipped() / "build.json"); }
};

TEST_F(ContentLoaderTest, TheBuildListIsReadFromTheShippedRoot) {
    write_build_list(R"({"first": "Menu", "scenes": ["Menu", "Driving School"]})");
    std::unique_ptr<engine::ContentLoader> content = loader();
    // The two getters below are read after this call has succeeded; a failed load leaves the first
    // scene empty, as the next test shows.
    ASSERT_TRUE(content->load_build_list());
    EXPECT_EQ(content->first_scene(), "Menu");
    EXPECT_EQ(content->build_list(), (std::vector<std::string>{"Menu", "Driving School"}));
}

TEST_F(ContentLoaderTest, ABrokenBuildListNamesItsFile) {
    // The error is the part after the file path. Indexes count from zero, so "scenes[1]" is the
    // second name. In the last case the text breaks off after 18 characters of its second line,
    // which puts the error at 2:19; that string is not raw because it needs a real newline.
    const struct {
        const char* text;
        std::string error;
    } cases[] = {
        {R"({"first": "Garage", "scenes": ["Menu"]})",
         ": first: the first scene \"Garage\" is not in \"scenes\""},
        {R"({"first": "Menu", "scenes": ["Menu", "../Menu"]})",
         ": scenes[1]: \"../Menu\" is not a valid scene name (it may not be empty or hold \"/\", "
         "\"\\\", \"..\" or NUL)"},
        {R"({"first": "Menu", "scenes": "Menu"})", ": scenes: expected an array of scene names"},
        {R"({"first": "Menu", "scenes": ["Menu"], "last": "Menu"})",
         ": unknown key \"last\" (a build list is {\"first\": \"<scene>\", \"scenes\": "
         "[\"<scene>\", ...]})"},
        {R"({"scenes": ["Menu"]})", ": first: expected the name of the first scene"},
        {"{\"first\": \"Menu\",\n \"scenes\": [\"Menu\"",
         ":2:19: bad JSON: syntax error while parsing "
         "array - unexpected end of input; expected ']'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write_build_list(c.text);
        // A new loader per case, so that nothing read from the previous build list can stand in
        // for the broken one.
        std::unique_ptr<engine::ContentLoader> content = loader();
        engine::LogCapture log;
        EXPECT_FALSE(content->load_build_list());
        // Comparing the whole list also proves that a broken file gives exactly one error and no
        // follow-up messages.
        EXPECT_EQ(log.texts(engine::LogLevel::Error),
                  std::vector<std::string>{build_file() + c.error});
        // Nothing is kept from a rejected list, even where "first" itself was well formed.
        EXPECT_TRUE(content->first_scene().empty());
    }
    // A missing file is a different failure from an empty or broken one and has its own message.
    std::filesystem::remove(shipped() / "build.json");
    engine::LogCapture log;
    EXPECT_FALSE(loader()->load_build_list());
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{build_file() + ": the build list is missing"});
}

TEST_F(ContentLoaderTest, ShippedScenesNeedTheBuildListAndExtraRootsComeFirst) {
    write_scene(shipped(), "Hidden", R"({"objects": [{"name": "Secret"}]})");
    write_scene(extra(), "Fixture Only", R"({"objects": [{"name": "Probe"}]})");
    write_scene(extra(), "Menu", R"({"objects": [{"name": "FixtureTitle"}]})");
    std::unique_ptr<engine::ContentLoader> content = loader();

    engine::LogCapture log;
    // The scene file exists in the shipped root, yet the build is refused because the list does
    // not name it.
    EXPECT_EQ(content->build_scene("Hidden"), nullptr);
    EXPECT_EQ(
        log.texts(engine::LogLevel::Error),
        std::vector<std::string>{"scene \"Hidden\" is not in the build list " + build_file()});

    // A scene in the extra root needs no entry in the build list, so fixtures can be added without
    // touching it.
    std::unique_ptr<engine::Scene> fixture = content->build_scene("Fixture Only");
    ASSERT_NE(fixture, nullptr);
    EXPECT_NE(fixture->find_path("/Probe"), nullptr);
    // The extra root's Menu shadows the shipped one.
    std::unique_ptr<engine::Scene> menu = content->build_scene("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->find_path("/FixtureTitle"), nullptr);

    // Without the extra root the shipped Menu loads (the build list is read on demand).
    engine::ContentLoader shipped_only({shipped()});
    // With a single root, that root counts as the shipped one, so Menu must also pass the build
    // list here.
    std::unique_ptr<engine::Scene> shipped_menu = shipped_only.build_scene("Menu");
    ASSERT_NE(shipped_menu, nullptr);
    EXPECT_NE(shipped_menu->find_path("/Title"), nullptr);
}

TEST_F(ContentLoaderTest, AnUnknownSceneSaysWhereItLooked) {
    engine::LogCapture log;
    EXPECT_EQ(loader()->build_scene("Garage"), nullptr);
    // The folders are listed in the order they are searched, the extra root first.
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{"no scene named \"Garage\" in " + shown(extra() / "scenes") +
                                       ", " + shown(shipped() / "scenes")});
}

TEST_F(ContentLoaderTest, NamesThatWouldLeaveTheContentFoldersAreRefused) {
    // A file a traversal would reach, in both folders' parent.
    write_file(base_ / "secret.json", R"({"objects": [{"name": "Stolen"}]})");
    write_file(base_ / "scenes" / "secret.json", R"({"objects": [{"name": "Stolen"}]})");
    write_file(base_ / "prefabs" / "secret.json", R"({"name": "Stolen"})");
    // The last name is built with an explicit length of 6, since a plain C string would end at the
    // NUL and become the valid name "Menu". The others cover parent folders, both kinds of slash,
    // an absolute path and the empty name.
    const std::string names[] = {"../secret", "../../secret",           "..", "a/b", "a\\b", "",
                                 "/tmp/x",    std::string("Menu\0x", 6)};
    std::unique_ptr<engine::ContentLoader> content = loader();
    engine::Scene scene("S");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        EXPECT_EQ(content->build_scene(name), nullptr);
        EXPECT_EQ(content->instantiate_prefab(name, scene), nullptr);
        const std::vector<std::string> errors = log.texts(engine::LogLevel::Error);
        // One error from the scene and one from the prefab, in call order; this has to hold before
        // the two are indexed.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_TRUE(errors[0].starts_with("cannot load the scene: \"")) << errors[0];
        EXPECT_TRUE(errors[1].starts_with("cannot place the prefab: \"")) << errors[1];
        EXPECT_NE(errors[0].find("is not a valid scene name"), std::string::npos) << errors[0];
    }
    // The prefab calls were given this scene to place into, so it must still be empty after all
    // the refusals.
    EXPECT_TRUE(scene.objects().empty());
    engine::LogCapture log;
    // Checked apart from the loop for how the name is printed: the NUL appears as \x00, so the
    // message is not cut short at it.
    content->build_scene(std::string("Menu\0x", 6));
    EXPECT_TRUE(log.has("\"Menu\\x00x\" is not a valid scene name"));
}

TEST_F(ContentLoaderTest, TheSourceFeedsTheSceneManager) {
    write_scene(extra(), "Fixture Drive", R"({"objects": [{"name": "Car"}]})");
    std::unique_ptr<engine::ContentLoader> content = loader();
    engine::World world;
    world.scenes().set_source(content->source());
    world.scenes().load_scene("Fixture Drive");
    // The new scene is looked for after a tick has followed the request.
    world.tick(1.0 / 60);
    EXPECT_EQ(world.active_scene().name(), "Fixture Drive");
    EXPECT_NE(world.find_path("/Car"), nullptr);

    engine::LogCapture log;
    world.scenes().load_scene("Hidden");
    world.tick(1.0 / 60);
    // A failed load leaves the running scene in place. No file called Hidden is written in this
    // test, so the error is that of an unknown name and not of an unlisted scene.
    EXPECT_EQ(world.active_scene().name(), "Fixture Drive");
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "no scene named \"Hidden\""));
}

TEST_F(ContentLoaderTest, ValidateAllReportsTheOneBadFileOfATree) {
    write_build_list(R"({"first": "Menu", "scenes": ["Menu", "Garage"]})");
    write_scene(shipped(), "Garage", R"({"objects": [{"prefab": "car", "name": "Car0"}]})");
    // A shipped scene that the build list does not name is no error for the validator.
    write_scene(shipped(), "Unlisted", R"({"objects": [{"name": "Fine"}]})");
    write_prefab(shipped(), "car", R"({"name": "Car", "children": [{"name": "Wheel"}]})");
    // A scene in the extra root may place a prefab that exists just in the shipped one.
    write_scene(extra(), "Fixture Good", R"({"objects": [{"prefab": "car", "name": "C"}]})");
    // The object A exists but carries no ProbeTarget, so the path is found and the component is
    // not.
    write_scene(extra(), "Fixture Bad", R"({"objects": [{"name": "A", "components": [
      {"type": "ProbeAll", "fields": {"target": "/A"}}]}]})");
    // A file with another extension in the scenes folder is passed over and must add no error.
    write_file(extra() / "scenes" / "notes.txt", "not content");
    std::unique_ptr<engine::ContentLoader> content = loader();

    engine::LogCapture log;
    EXPECT_EQ(content->validate_all(),
              std::vector<std::string>{scene_file("Fixture Bad") +
                                       ": /A#ProbeAll.target: no ProbeTarget on /A"});
    // The errors come back in the returned list alone; the log stays empty even with a bad file.
    EXPECT_TRUE(log.lines().empty());

    std::filesystem::remove(extra() / "scenes" / "Fixture Bad.json");
    // The same loader is asked again, so the folders must be read afresh and the earlier error
    // must not linger.
    EXPECT_TRUE(content->validate_all().empty());
}

TEST_F(ContentLoaderTest, ValidateAllChecksTheBuildListAndEveryPrefab) {
    write_build_list(R"({"first": "Menu", "scenes": ["Menu", "Garage"]})");
    write_prefab(extra(), "unused", R"({"name": "Unused", "colour": 1})");
    // The text is 9 characters long and ends where a value should start, hence the error at 1:10.
    write_prefab(extra(), "torn", R"({"name": )");
    write_scene(extra(), "Uses Torn", R"({"objects": [{"prefab": "torn", "name": "T"}]})");
    const std::vector<std::string> errors = loader()->validate_all();
    // The order is part of the check: the build list first, then the torn prefab ahead of the
    // scene that uses it, then the prefab no scene uses. The scene's error points to the prefab's
    // file and does not repeat the JSON error.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  build_file() + ": scenes: \"Garage\" has no scene file " +
                      shown(shipped() / "scenes" / "Garage.json"),
                  prefab_file("torn") +
                      ":1:10: bad JSON: syntax error while parsing value - unexpected end of "
                      "input; expected '[', '{', or a literal",
                  scene_file("Uses Torn") + ": /T.prefab: the prefab \"torn\" cannot be read (" +
                      prefab_file("torn") + ")",
                  prefab_file("unused") + ": /: unknown key \"colour\"",
              }));
}

TEST_F(ContentLoaderTest, TheFixtureFolderIsValidAndLoads) {
    const std::filesystem::path fixtures =
        std::filesystem::path(CARGAME_SOURCE_DIR) / "tests/fixtures";
    // The fixtures hold game and package components and use the shipped
    // cars and materials, as the game loads them over its content.
    const std::filesystem::path shipped_content =
        std::filesystem::path(CARGAME_SOURCE_DIR) / "content";
    // Types and asset loaders have to be in place before validation, because the fixtures name
    // game components and assets. The asset loaders get the same roots in the same order as the
    // content loader.
    cargame::register_game_types();
    engine::Application::install_asset_loaders({fixtures, shipped_content});
    engine::ContentLoader content({fixtures, shipped_content});
    // Compared with an empty list and not just tested for emptiness, so that a failure prints the
    // errors themselves.
    EXPECT_EQ(content.validate_all(), std::vector<std::string>{});

    std::unique_ptr<engine::Scene> basic = content.build_scene("Fixture Basic");
    ASSERT_NE(basic, nullptr);
    engine::GameObject* hidden = basic->find_path("/Course/Hidden Gate");
    ASSERT_NE(hidden, nullptr);
    // An inactive object is still built and can still be found by its path.
    EXPECT_FALSE(hidden->active_self());
    EXPECT_EQ(basic->find_path("/Course/Finish")->tag(), "Finish");

    std::unique_ptr<engine::Scene> prefabs = content.build_scene("Fixture Prefab");
    ASSERT_NE(prefabs, nullptr);
    // Two copies of a crate are placed, and each must have a lid of its own under its own name.
    EXPECT_NE(prefabs->find_path("/Crates/Crate A/Lid"), nullptr);
    EXPECT_NE(prefabs->find_path("/Crates/Crate B/Lid"), nullptr);
    EXPECT_EQ(prefabs->find_path("/Crates/Crate B")->transform().local_position(),
              glm::vec3(4, 0, 0));
    EXPECT_NE(prefabs->find_path("/Crates/Crate B/Label"), nullptr);
}

}  // namespace
}  // namespace content_test
