// Every kind of broken content gives exactly one precise error line (file,
// object path, field) and builds no scene.

#include <gtest/gtest.h>

#include "tests/unit/content/content_test_support.h"

namespace content_test {
namespace {

// One row of the table: the files to write and the exact log lines they must cause. The last two
// members have defaults, so a row without prefabs stops after error. As the rows are filled by
// position, a new member belongs at the end or every row shifts.
struct BrokenCase {
    const char* what;
    // Kept as raw text, not built as JSON, because some cases are broken at the level of the JSON
    // itself.
    std::string scene;  // written to the extra root as scenes/Broken.json
    // The one error line; "$S" stands for the scene file, "$P/" for the
    // extra root's prefab folder.
    std::string error;
    // Pairs of prefab name and file text, written beside the scene before it is built.
    std::vector<std::pair<std::string, std::string>> prefabs = {};
    // A second line, where the first problem is felt elsewhere.
    std::string then = "";
};

// One object /A holding a ProbeAll with these fields, and /B with a ProbeTarget.
std::string probe_scene(const std::string& fields) {
    return R"({"objects": [
      {"name": "A", "components": [{"type": "ProbeAll", "fields": {)" +
           fields + R"(}}]},
      {"name": "B", "components": [{"type": "ProbeTarget"}, {"type": "ProbePlain"}]}]})";
}

// Wraps a Leaf in depth objects named L, each the only child of the one before, so the tree has
// depth + 1 levels. Each opening piece has the same closing piece, which is why both can simply be
// appended.
std::string nested_objects(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "L", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + R"({"name": "Leaf"})" + close + "]}";
}

// The path of the innermost of depth nested L objects, so deep_path(2) is /L/L.
std::string deep_path(int depth) {
    std::string p;
    for (int i = 0; i < depth; ++i) p += "/L";
    return p;
}

// Each row breaks one thing, since the test demands the exact list of errors. For the nesting row,
// nested_objects(66) makes 66 L objects and a Leaf. The top one counts as 0 deep, so the 65th L is
// 64 deep and allowed, and the 66th is refused. The error names it as .children[0] under
// deep_path(65), and nothing is reported for the Leaf below it.
std::vector<BrokenCase> broken_cases() {
    // Shared start of the messages about a field of the ProbeAll on /A. The "$S" in it is still a
    // marker, which the test swaps for the scene's real file name later.
    const std::string A = "$S: /A#ProbeAll.";
    // Problems found while reading the JSON give line and column from 1, later ones an object
    // path. That is why 1e400, beyond a double, is reported at 2:33, its minus sign, while 1e300
    // reads well and fails only as a float field. Errors in a prefab name the prefab's file, with
    // paths from its own root: /#ProbeAll is a component on that root, and /Lid is looked up
    // inside the prefab. A prefab that can't be read adds a second line for the object that places
    // it. A bad override belongs to the scene, so it gets the scene's path, /C/Body.
    return {
        {"bad JSON, with line and column", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
         "$S:2:16: bad JSON: syntax error while parsing object key - unexpected ','; expected "
         "string literal"},
        {"number beyond a double, with line and column",
         "{\"objects\": [\n  {\"name\": \"A\", \"position\": [0, -1e400, 0]}]}",
         "$S:2:33: bad JSON: the number -1e400 is out of range"},
        {"number of 401 digits in a field", probe_scene("\"speed\": 1" + std::string(400, '0')),
         "$S:2:77: bad JSON: the number 100000000000000000000000... is out of range"},
        {"number beyond a double in a prefab",
         R"({"objects": [{"prefab": "big", "name": "P"}]})",
         "$P/big.json:1:27: bad JSON: the number 1e400 is out of range",
         {{"big", R"({"name": "Big", "scale": [1e400, 1, 1]})"}},
         "$S: /P.prefab: the prefab \"big\" cannot be read ($P/big.json)"},
        // The JSON escapes \n and \t become control characters in the names; the
        // log shows them escaped again, so each error stays one line.
        {"field name holding a newline", probe_scene(R"("spe\nE ed": 1)"),
         A + R"(spe\nE ed: ProbeAll has no field "spe\nE ed")"},
        {"object name holding a tab and a return",
         R"({"objects": [{"name": "Tab\tE\r", "positon": [0, 0, 0]}]})",
         R"($S: /Tab\tE\r: unknown key "positon")"},
        {"not a scene", "[]", "$S: a scene is {\"objects\": [...]}, found array"},
        {"unknown top-level key", R"({"objects": [], "objs": []})",
         "$S: unknown key \"objs\" (a scene is {\"objects\": [...]})"},
        {"no objects list", R"({})",
         "$S: a scene is {\"objects\": [...]}, the \"objects\" list is missing"},
        {"object is not an object", R"({"objects": [3]})",
         "$S: objects[0]: expected an object {\"name\", ...}, found int"},
        {"object without a name", R"({"objects": [{"tag": "Player"}]})",
         "$S: objects[0]: an object needs a \"name\""},
        {"name holding a slash", R"({"objects": [{"name": "A/B"}]})",
         "$S: objects[0].name: expected a non-empty string without \"/\", found string"},
        {"repeated key", R"({"objects": [{"name": "A", "name": "B"}]})",
         "$S: the key \"name\" is given twice in one object"},
        {"misspelt object key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
         "$S: /A: unknown key \"positon\""},
        {"position of two numbers", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         "$S: /A.position: expected [x, y, z], found an array of 2"},
        {"active not a bool",
         R"({"objects": [{"name": "P", "children": [{"name": "A", "active": 1}]}]})",
         "$S: /P/A.active: expected bool, found int"},
        {"children not a list", R"({"objects": [{"name": "A", "children": {}}]})",
         "$S: /A.children: expected an array, found object"},
        {"child not an object", R"({"objects": [{"name": "A", "children": ["B"]}]})",
         "$S: /A.children[0]: expected an object {\"name\", ...}, found string"},
        {"objects nested too deep", nested_objects(66),
         "$S: " + deep_path(65) + ".children[0]: objects are nested more than 64 deep"},
        {"component without type", R"({"objects": [{"name": "A", "components": [{}]}]})",
         "$S: /A.components[0]: a component needs a \"type\" string"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "$S: /A#Nope: unknown type \"Nope\""},
        {"type that is not a component",
         R"({"objects": [{"name": "A", "components": [{"type": "GameObject"}]}]})",
         "$S: /A#GameObject: GameObject cannot be added to an object (not a component, or "
         "abstract)"},
        {"disabled plain component",
         R"({"objects": [{"name": "A", "components": [{"type": "ProbePlain", "enabled": false}]}]})",
         "$S: /A#ProbePlain.enabled: ProbePlain is not a Behaviour and cannot be disabled"},
        {"misspelt component key",
         R"({"objects": [{"name": "A", "components": [{"type": "ProbePlain", "feilds": {}}]}]})",
         "$S: /A#ProbePlain: unknown key \"feilds\""},
        {"fields not an object",
         R"({"objects": [{"name": "A", "components": [{"type": "ProbePlain", "fields": []}]}]})",
         "$S: /A#ProbePlain.fields: expected an object {\"field\": value, ...}, found array"},
        {"unknown field", probe_scene(R"("nope": 1)"), A + "nope: ProbeAll has no field \"nope\""},
        {"read-only property", probe_scene(R"("game_object": "/B")"),
         A + "game_object: game_object is read-only"},
        {"bool given a number", probe_scene(R"("flag": 1)"), A + "flag: expected bool, found int"},
        {"int given a string", probe_scene(R"("count": "3")"),
         A + "count: expected int, found string"},
        {"int given 2.5", probe_scene(R"("count": 2.5)"), A + "count: expected int, found float"},
        {"int out of range", probe_scene(R"("count": 3000000000)"),
         A + "count: 3000000000 is out of int range"},
        {"int below range", probe_scene(R"("count": -2147483649)"),
         A + "count: -2147483649 is out of int range"},
        {"int property given a float", probe_scene(R"("doubled": 0.5)"),
         A + "doubled: expected int, found float"},
        {"float given a string", probe_scene(R"("speed": "fast")"),
         A + "speed: expected float, found string"},
        {"float out of range", probe_scene(R"("speed": 1e300)"),
         A + "speed: 1e+300 is out of float range"},
        {"string given null", probe_scene(R"("label": null)"),
         A + "label: expected string, found null"},
        {"vec2 of three", probe_scene(R"("size": [1, 2, 3])"),
         A + "size: expected vec2 [x, y], found an array of 3"},
        {"vec3 holding a string", probe_scene(R"("offset": [1, "2", 3])"),
         A + "offset: expected vec3 [x, y, z], found a string in it"},
        {"colour of three", probe_scene(R"("tint": [1, 1, 1])"),
         A + "tint: expected colour [r, g, b, a], found an array of 3"},
        {"colour out of 0..1", probe_scene(R"("tint": [255, 0, 0, 1])"),
         A + "tint: colour channels go from 0 to 1, found 255"},
        {"unknown enum name", probe_scene(R"("mood": "Furious")"),
         A + "mood: unknown enum value \"Furious\" (one of: Calm, Angry, Sleepy)"},
        {"enum number without a name", probe_scene(R"("mood": 3)"),
         A + "mood: 3 is not a value of this enum (Calm, Angry, Sleepy)"},
        {"enum given a bool", probe_scene(R"("gear": true)"),
         A + "gear: expected an enum value, a name or a number, found bool"},
        {"record given a list", probe_scene(R"("stats": [1])"),
         A + "stats: expected a Stats record {...}, found array"},
        {"unknown record field", probe_scene(R"("stats": {"speed": 1, "nope": 2})"),
         A + "stats.nope: Stats has no field \"nope\""},
        {"wrong kind inside a record", probe_scene(R"("stats": {"notes": ["a", 2]})"),
         A + "stats.notes[1]: expected string, found int"},
        {"array given a number", probe_scene(R"("numbers": 4)"),
         A + "numbers: expected an array, found int"},
        {"wrong kind in an array", probe_scene(R"("numbers": [1, "x"])"),
         A + "numbers[1]: expected int, found string"},
        {"record in an array", probe_scene(R"("history": [{}, {"grip": "x"}])"),
         A + "history[1].grip: expected float, found string"},
        {"dangling object reference", probe_scene(R"("other": "/Nowhere")"),
         A + "other: no object at /Nowhere"},
        {"dangling reference in an array", probe_scene(R"("others": ["/B", "/B/Gone"])"),
         A + "others[1]: no object at /B/Gone"},
        {"reference that is not a path", probe_scene(R"("other": "B")"),
         A + "other: expected a path from the scene root, such as \"/A/B\", found \"B\""},
        {"reference given a number", probe_scene(R"("other": 3)"),
         A + "other: expected an object path such as \"/A/B\", found int"},
        {"object reference with a type", probe_scene(R"("other": "/B#ProbeTarget")"),
         A + "other: an object reference takes no #Type, found \"/B#ProbeTarget\""},
        {"component missing on the object", probe_scene(R"("target": "/A")"),
         A + "target: no ProbeTarget on /A"},
        {"component of another class", probe_scene(R"("target": "/B#ProbePlain")"),
         A + "target: expected a ProbeTarget, and ProbePlain is not one"},
        {"component of an unknown type", probe_scene(R"("targets": ["/B#Nope"])"),
         A + "targets[0]: unknown type \"Nope\""},
        {"typed component missing", probe_scene(R"("target": "/B#ProbeTargetPlus")"),
         A + "target: no ProbeTargetPlus on /B"},
        {"unknown asset", probe_scene(R"("sticker": "Sun")"),
         A + "sticker: unknown sticker \"Sun\""},
        {"unknown asset in an array", probe_scene(R"("stickers": ["Star", "Sun"])"),
         A + "stickers[1]: unknown sticker \"Sun\""},
        {"asset given a number", probe_scene(R"("sticker": 1)"),
         A + "sticker: expected the name of a sticker, found int"},
        {"unknown operation",
         probe_scene(R"("on_click": [{"target": "/B#ProbeTarget", "op": "Foo"}])"),
         A + "on_click[0]: unknown operation ProbeTarget.Foo"},
        {"argument of the wrong kind",
         probe_scene(R"("on_click": [{"target": "/B#ProbeTarget", "op": "Ping"},
                                     {"target": "/B#ProbeTarget", "op": "SetLevel", "arg": "two"}])"),
         A + "on_click[1]: ProbeTarget.SetLevel takes int argument, not string"},
        {"missing argument", probe_scene(R"("on_hold": {"target": "/B#ProbeTarget", "op": "Say"})"),
         A + "on_hold: ProbeTarget.Say takes string argument, not none"},
        {"argument out of range",
         probe_scene(R"("on_hold": {"target": "/B#ProbeTarget", "op": "SetLevel", "arg": 1e3})"),
         A + "on_hold: an argument is an int, true/false or a string, found float"},
        {"binding target without a type",
         probe_scene(R"("on_hold": {"target": "/B", "op": "Ping"})"),
         A + "on_hold: a binding target names its component, as in \"/B#Type\""},
        {"binding to a missing object",
         probe_scene(R"("on_hold": {"target": "/C#ProbeTarget", "op": "Ping"})"),
         A + "on_hold: no object at /C"},
        {"binding with an unknown key",
         probe_scene(R"("on_hold": {"target": "/B#ProbeTarget", "op": "Ping", "args": 1})"),
         A + "on_hold: unknown key \"args\" in a binding"},
        {"binding without an op", probe_scene(R"("on_hold": {"target": "/B#ProbeTarget"})"),
         A + "on_hold: a binding needs an \"op\" name"},
        {"binding given a string", probe_scene(R"("on_click": ["/B#ProbeTarget.Ping"])"),
         A + "on_click[0]: expected a binding {\"target\": \"/Path#Type\", \"op\": \"Name\", "
             "\"arg\": ...}, found string"},
        {"unknown prefab", R"({"objects": [{"prefab": "nope", "name": "P"}]})",
         "$S: /P.prefab: unknown prefab \"nope\""},
        {"prefab name leaving the folder",
         R"({"objects": [{"prefab": "../content/x", "name": "P"}]})",
         "$S: /P.prefab: \"../content/x\" is not a valid prefab name (it may not be empty or hold "
         "\"/\", \"\\\", \"..\" or NUL)"},
        {"prefab name not a string", R"({"objects": [{"prefab": 3, "name": "P"}]})",
         "$S: /P.prefab: expected a prefab name, found int"},
        {"prefab including itself",
         R"({"objects": [{"prefab": "loop_a"}]})",
         "$P/loop_b.json: /Inner.prefab: prefab \"loop_a\" includes itself (loop_a -> loop_b -> "
         "loop_a)",
         {{"loop_a", R"({"name": "LoopA", "children": [{"prefab": "loop_b", "name": "Inner"}]})"},
          {"loop_b", R"({"name": "LoopB", "children": [{"prefab": "loop_a", "name": "Inner"}]})"}}},
        {"bad JSON in a prefab",
         R"({"objects": [{"prefab": "torn", "name": "P"}]})",
         "$P/torn.json:1:11: bad JSON: syntax error while parsing object - unexpected end of "
         "input; "
         "expected '}'",
         {{"torn", R"({"name": 1)"}},
         "$S: /P.prefab: the prefab \"torn\" cannot be read ($P/torn.json)"},
        {"dangling reference inside a prefab",
         R"({"objects": [{"prefab": "crate"}]})",
         "$P/crate.json: /#ProbeAll.other: no object at /Lid",
         {{"crate",
           R"({"name": "Crate", "components": [{"type": "ProbeAll", "fields": {"other": "/Lid"}}],
                        "children": [{"name": "Body"}]})"}}},
        {"override of a prefab child with a bad field",
         R"({"objects": [{"prefab": "crate", "name": "C",
            "children": [{"name": "Body", "components": [{"type": "ProbePlain", "fields": {"value": "x"}}]}]}]})",
         "$S: /C/Body#ProbePlain.value: expected int, found string",
         {{"crate", R"({"name": "Crate", "children": [{"name": "Body"}]})"}}},
    };
}

class ContentErrors : public ContentTest {};

// Writes the files of each row, builds the scene and compares the complete list of errors. The
// order in the loop matters: clear the folder, write the files, start capturing, then build.
TEST_F(ContentErrors, EachBrokenSnippetGivesItsOneErrorAndNoScene) {
    for (const BrokenCase& c : broken_cases()) {
        SCOPED_TRACE(c.what);
        // A row must see only its own files: two rows define a prefab named crate with different
        // contents, and leftovers could hide a missing file. This removes the root folder as well,
        // so the write helpers have to be able to create it again.
        std::filesystem::remove_all(extra());
        write_scene(extra(), "Broken", c.scene);
        for (const auto& [name, text] : c.prefabs) write_prefab(extra(), name, text);
        std::vector<std::string> expected;
        // Each line is copied, because the markers are replaced in place and the elements of a
        // braced list are const.
        for (std::string line : {c.error, c.then}) {
            // Replaces each marker wherever it occurs, two characters at a time, so "$P/big.json"
            // keeps its slash and its file name. The search starts from the front again after each
            // replacement; it ends only because the inserted paths don't hold the marker
            // themselves.
            for (auto [mark, file] : {std::pair{"$S", scene_file("Broken")},
                                      std::pair{"$P", shown(extra() / "prefabs")}})
                for (size_t at; (at = line.find(mark)) != std::string::npos;)
                    line.replace(at, 2, file);
            // Most rows have no second line; the empty default must not turn into an expected
            // empty message.
            if (!line.empty()) expected.push_back(line);
        }

        // Made anew in each round and before the build, so that it holds the messages of this row
        // alone.
        engine::LogCapture log;
        std::unique_ptr<engine::Scene> scene = loader()->build_scene("Broken");
        // An expectation and not an assertion, so that the log is still compared when a scene
        // comes back, and the later rows still run.
        EXPECT_EQ(scene, nullptr);
        // Comparing whole lists also catches an extra message, a missing one or a change of order.
        // Only errors count here; messages of other levels don't matter.
        EXPECT_EQ(log.texts(engine::LogLevel::Error), expected);
    }
}

// Here the C++ literal itself holds a real newline, passed as the name to look up. Printed as it
// is, it would break the message in two and make "E forged" look like a log line of its own, so
// the message has to show it as a backslash and an n.
TEST_F(ContentErrors, ASceneNameHoldingANewlineIsReportedOnOneLine) {
    engine::LogCapture log;
    EXPECT_EQ(loader()->build_scene("Lost\nE forged"), nullptr);
    const std::vector<std::string> errors = log.texts(engine::LogLevel::Error);
    // Guards the access to errors[0] below: with an empty list the test ends here.
    ASSERT_EQ(errors.size(), 1u);
    // Only the start is compared; the text after "in" is left open. The whole message is printed
    // on failure.
    EXPECT_TRUE(errors[0].starts_with("no scene named \"Lost\\nE forged\" in ")) << errors[0];
}

// One bad item must not stop the loader from looking at the rest, so an author can mend a file in
// one go. The order has two stages: first the structure of the whole file, then the field values.
TEST_F(ContentErrors, EveryProblemOfAFileIsReportedInFileOrder) {
    // Six problems in one scene: a misspelt key, three bad fields, an unknown type and an unknown
    // prefab. They are spread over two root objects, so that the order between objects and between
    // stages shows.
    write_scene(extra(), "Broken", R"({"objects": [
      {"name": "A", "positon": [0, 0, 0], "components": [
        {"type": "ProbeAll", "fields": {"count": "x", "other": "/Gone", "label": 3}},
        {"type": "Nope"}]},
      {"name": "B", "children": [{"prefab": "missing", "name": "P"}]}]})");
    engine::LogCapture log;
    EXPECT_EQ(loader()->build_scene("Broken"), nullptr);
    const std::string f = scene_file("Broken");
    // The missing prefab under /B comes before the bad fields of /A, although it is written after
    // them, because fields are set in the later stage. Among the fields, label precedes other,
    // which is not the order in which the scene lists them. A change to either order shows up
    // here.
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              (std::vector<std::string>{
                  f + ": /A: unknown key \"positon\"",
                  f + ": /A#Nope: unknown type \"Nope\"",
                  f + ": /B/P.prefab: unknown prefab \"missing\"",
                  f + ": /A#ProbeAll.count: expected int, found string",
                  f + ": /A#ProbeAll.label: expected string, found int",
                  f + ": /A#ProbeAll.other: no object at /Gone",
              }));
}

// The mistake sits in the prefab's file, so the number of places that use the prefab must not
// multiply the message.
TEST_F(ContentErrors, ABrokenPrefabPlacedTwiceIsReportedOnce) {
    write_prefab(
        extra(), "crate",
        R"({"name": "Crate", "components": [{"type": "ProbePlain", "fields": {"value": 1.5}}]})");
    // Two placements under different names; an error tied to the placements would show up as two
    // lines, one for A and one for B.
    write_scene(
        extra(), "Broken",
        R"({"objects": [{"prefab": "crate", "name": "A"}, {"prefab": "crate", "name": "B"}]})");
    engine::LogCapture log;
    EXPECT_EQ(loader()->build_scene("Broken"), nullptr);
    // The path starts at the prefab's root and names neither A nor B. No line about the scene
    // follows either, unlike a prefab whose JSON can't be read: this one reads well and only its
    // value 1.5 doesn't fit an int. The build still gives no scene.
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{prefab_file("crate") +
                                       ": /#ProbePlain.value: expected int, found float"});
}

}  // namespace
}  // namespace content_test
