// The menu art: every texture a scene, prefab or material names is a PNG the
// game can read, of a sane size, and every picture in content/textures is
// used, so no art is missing and none is left behind.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "unit/render/render_test_files.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Pictures are drawn for a 1280x720 canvas: smaller than this is a broken
// export, larger wastes a phone's memory.
constexpr int kMinSide = 16;
// Both limits are inclusive: a side of 16 or 2048 passes, 15 or 2049 is reported as an odd size.
constexpr int kMaxSide = 2048;

// The fields that hold a texture name: an Image's sprite, a material's
// main texture.
bool is_texture_field(const std::string& key) {
    return key == "sprite" || key == "main_texture";
}

// Walks the whole document depth first, so a texture field is found however deeply objects and
// arrays nest. Each name maps to a set of files, so a file that names the same picture twice is
// listed once.
void collect_texture_names(const Json& j, const std::string& file,
                           std::map<std::string, std::set<std::string>>& uses) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            // An empty name means no picture, so it must not turn into a search for
            // "textures/.png". Such a value falls through to the recursive call, which does
            // nothing for a plain string or number.
            if (is_texture_field(key) && value.is_string() &&
                !value.get_ref<const std::string&>().empty())
                uses[value.get<std::string>()].insert(file);
            else
                collect_texture_names(value, file, uses);
        }
    } else if (j.is_array()) {
        for (const auto& value : j) collect_texture_names(value, file, uses);
    }
}

// What one pass over the content folders yields. Unreadable files are kept apart because the names
// inside them are unknown, so they must be reported rather than silently skipped.
struct ArtUses {
    std::map<std::string, std::set<std::string>> files_by_texture;
    std::vector<std::string> unreadable;  // content files that are not JSON
};

ArtUses texture_uses(const fs::path& content) {
    ArtUses uses;
    for (const char* folder : {"scenes", "prefabs", "materials"}) {
        // A content folder may lack any of the three, and iterating a directory that does not
        // exist would throw.
        if (!fs::is_directory(content / folder)) continue;
        // Looks at the files directly inside the folder; it does not descend into subfolders.
        for (const auto& entry : fs::directory_iterator(content / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // With exceptions turned off, bad JSON gives a discarded value instead of throwing, so
            // one broken file does not stop the scan of the others.
            const Json doc = Json::parse(in, nullptr, false);
            const std::string file = std::string(folder) + "/" + entry.path().filename().string();
            if (doc.is_discarded())
                uses.unreadable.push_back(file);
            else
                collect_texture_names(doc, file, uses.files_by_texture);
        }
    }
    return uses;
}

// The set is sorted, so the message reads the same on each run: {"b", "a"} becomes "a, b".
std::string named_by(const std::set<std::string>& files) {
    std::string out;
    for (const auto& f : files) out += (out.empty() ? "" : ", ") + f;
    return out;
}

// What the game would read for this name, or why it cannot.
std::string picture_problem(const fs::path& file) {
    // The checks run from the cheapest to the most detailed and the first failure is returned, so
    // a message names the earliest cause. An empty result means the picture is fine.
    if (!fs::is_regular_file(file)) return "missing";
    std::ifstream in(file, std::ios::binary);
    // Zero-filled, so a file shorter than eight bytes leaves zeros at the end and fails the
    // comparison below as "not a PNG".
    char signature[8] = {};
    in.read(signature, sizeof signature);
    // The length is passed explicitly because the buffer has no terminating zero; the literal is
    // exactly eight characters long.
    if (std::string(signature, sizeof signature) != "\x89PNG\r\n\x1a\n") return "not a PNG";
    if (!engine::Texture::load_file(file)) return "the engine cannot read it";
    int width = 0;
    int height = 0;
    int channels = 0;
    // Decoded a second time here to learn the size. The 4 asks for four channels per pixel, while
    // channels receives the count stored in the file.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) return std::string("its pixels do not decode (") + stbi_failure_reason() + ")";
    // Only the size is needed, so the pixels are freed before the check that may return early.
    stbi_image_free(pixels);
    if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide)
        return "odd size " + std::to_string(width) + "x" + std::to_string(height);
    return {};
}

// Every fault of the art in a content folder, one line each.
std::vector<std::string> art_problems(const fs::path& content) {
    // Looks both ways: from each name to its picture, then from each picture back to the names.
    // Both directions use the single map gathered here.
    std::vector<std::string> problems;
    const ArtUses uses = texture_uses(content);
    for (const auto& file : uses.unreadable) problems.push_back("unreadable content: " + file);
    for (const auto& [name, files] : uses.files_by_texture) {
        const std::string problem = picture_problem(content / "textures" / (name + ".png"));
        if (!problem.empty())
            problems.push_back("textures/" + name + ".png: " + problem + " (named by " +
                               named_by(files) + ")");
    }
    // The stem drops the extension to match how content names a texture: "left_over.png" is looked
    // up as "left_over".
    if (fs::is_directory(content / "textures"))
        for (const auto& entry : fs::directory_iterator(content / "textures"))
            if (!uses.files_by_texture.count(entry.path().stem().string()))
                problems.push_back("textures/" + entry.path().filename().string() +
                                   ": no scene, prefab or material uses it");
    return problems;
}

TEST(UiArt, ShippedArtIsReadableAndAllOfItIsUsed) {
    const fs::path content = fs::path(CARGAME_SOURCE_DIR) / "content";
    // Guards against a pass with nothing checked: with a wrong path or empty folders there would
    // be no names and no problems to report.
    EXPECT_GE(texture_uses(content).files_by_texture.size(), 10u)
        << "the menus should name their art";
    // Adds a failure without stopping, so one run lists each problem.
    for (const auto& problem : art_problems(content)) ADD_FAILURE() << problem;
}

// Builds a small content folder with one fault of each sort beside good pictures, so it shows that
// the check above is able to fail.
TEST(UiArt, ReportsMissingBrokenOddSizedAndOrphanPictures) {
    render_test::TempDir dir;
    const fs::path content = dir.path();
    render_test::write_text(content / "scenes" / "Menu.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Image", "fields": {"sprite": "good"}}]},
        {"name": "B", "components": [{"type": "Image", "fields": {"sprite": "gone"}}]},
        {"name": "C", "components": [{"type": "Image", "fields": {"sprite": ""}}]}]})");
    // The sprites sit under a child object, so they are found only if the walk goes down through
    // nested arrays.
    render_test::write_text(content / "prefabs" / "ui_card.json",
                            R"({"name": "Card", "children": [{"name": "Art", "components": [
        {"type": "Image", "fields": {"sprite": "broken", "color": [1, 1, 1, 1]}},
        {"type": "Image", "fields": {"sprite": "speck"}}]}]})");
    render_test::write_text(content / "materials" / "road.json", R"({"main_texture": "asphalt"})");
    render_test::write_text(content / "prefabs" / "ui_bad.json", "{ not json");
    render_test::write_png(content / "textures" / "good.png", 64, 32);
    render_test::write_png(content / "textures" / "asphalt.png", 32, 32);
    render_test::write_png(content / "textures" / "speck.png", 4, 4);
    render_test::write_png(content / "textures" / "left_over.png", 32, 32);
    // The signature is right but no image follows, so the file gets past the "not a PNG" check and
    // fails in the engine's loader.
    render_test::write_text(content / "textures" / "broken.png", "\x89PNG\r\n\x1a\n and nothing");

    const std::vector<std::string> problems = art_problems(content);
    // Counts the matching lines instead of just finding one, so a fault reported twice fails too.
    const auto reported = [&](const std::string& part) {
        return std::count_if(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(reported("textures/gone.png: missing (named by scenes/Menu.json)"), 1);
    EXPECT_EQ(reported("textures/broken.png: the engine cannot read it"), 1);
    EXPECT_EQ(reported("textures/speck.png: odd size 4x4"), 1);
    EXPECT_EQ(reported("textures/left_over.png: no scene, prefab or material uses it"), 1);
    EXPECT_EQ(reported("unreadable content: prefabs/ui_bad.json"), 1);
    EXPECT_EQ(reported("good.png"), 0);
    EXPECT_EQ(reported("asphalt.png"), 0);
    // The total catches lines that the searches above do not look for, such as one caused by the
    // empty sprite.
    EXPECT_EQ(problems.size(), 5u);
}

}  // namespace
