// The layers hold: every include of the engine, the packages and the game
// points down the order below, and each library links exactly the layers its
// files include (so a wrong include fails here, not as a puzzling link error
// months later). The libraries, their folders and their direct links come
// from layers.txt, which CMake writes into the build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lower layers first; a folder may include its own files and folders of a
// lower rank only. The packages share a rank: each stands alone on the engine.
const std::vector<std::vector<std::string>> kLayerOrder = {
    {"engine/core"},
    {"engine/platform"},
    {"engine/input"},
    {"engine/physics", "engine/audio", "engine/render"},
    {"engine/ui"},
    {"engine/content"},
    // The desktop's window, drawing and sound, side by side; the application
    // layer does not need them (the desktop front-end in app/ ties them in).
    {"engine/window", "engine/gl", "engine/mixer"},
    {"engine/app"},
    {"packages/vehicle", "packages/adnet", "packages/analytics", "packages/rewards",
     "packages/tween"},
    {"game/ads"},
    {"game/shell"},
    {"game/modes"},
    {"game/rules"},
    {"game/customise"},
};

// Outside libraries: the start of an angled include, and a piece of the link
// name that brings it.
struct Outside {
    // Compared with the start of the include's target, while link_piece may stand anywhere in a
    // link's name.
    std::string include_prefix;
    std::string link_piece;
};
// One include can match several entries, and each match counts as use: "SDL_mixer.h" begins with
// both "SDL_mixer" and "SDL", so a library that includes only that header may link both.
const std::vector<Outside> kOutside = {
    {"glm/", "glm::glm"},
    {"nlohmann/", "nlohmann_json"},
    {"btBulletDynamicsCommon.h", "BulletDynamics"},
    {"BulletDynamics/", "BulletDynamics"},
    {"BulletCollision/", "BulletCollision"},
    {"LinearMath/", "LinearMath"},
    {"stb", "STB"},
    {"CLI/", "CLI11"},
    {"SDL_mixer", "SDL2_mixer"},
    {"SDL", "SDL2::SDL2"},
    {"epoxy/", "EPOXY"},
    {"tiny_obj_loader.h", "tinyobjloader"},
};

struct Include {
    std::string file;
    int line;
    std::string target;  // what the include names
    bool angled;
};

struct Library {
    std::string name;
    std::string folder;
    std::vector<std::string> links;
};

// Reads the text line by line without preprocessing, so an include inside an #if or a block
// comment counts as well. `shown` is the path that problems are reported under.
std::vector<Include> includes_of(const fs::path& file, const std::string& shown) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::string_view rest(text);
        // On an empty or blank line the search gives npos; min() turns that into the line's
        // length, as remove_prefix() must not go past the end.
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (!rest.starts_with("#")) continue;
        rest.remove_prefix(1);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (!rest.starts_with("include")) continue;
        rest.remove_prefix(7);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        // Skips targets given by a macro, and #include_next, whose remaining text starts with
        // "_next".
        if (rest.empty() || (rest[0] != '"' && rest[0] != '<')) continue;
        const char close = rest[0] == '"' ? '"' : '>';
        const size_t end = rest.find(close, 1);
        if (end == std::string_view::npos) continue;
        out.push_back({shown, line, std::string(rest.substr(1, end - 1)), close == '>'});
    }
    return out;
}

// "engine/core/log.h" -> "engine/core"; "app/qa_log.h" -> "app".
std::string folder_of(const std::string& include) {
    const size_t first = include.find('/');
    // A bare name such as "log.h" gives an empty folder, which has no rank. check_library()
    // therefore refuses it even for a file in the same folder: quoted includes must be spelled
    // from the root.
    if (first == std::string::npos) return "";
    const std::string top = include.substr(0, first);
    if (top != "engine" && top != "packages" && top != "game") return top;
    const size_t second = include.find('/', first + 1);
    // A file directly under one of the three tops, such as "game/main.h", belongs to no layer and
    // gives an empty folder too.
    return second == std::string::npos ? "" : include.substr(0, second);
}

int rank_of(const std::string& folder) {
    for (size_t r = 0; r < kLayerOrder.size(); ++r)
        if (std::ranges::find(kLayerOrder[r], folder) != kLayerOrder[r].end())
            return static_cast<int>(r);
    // No place in the order. check_library() reports this both for a library's own folder and for
    // the target of an include.
    return -1;
}

// Each line holds a name, a folder and, optionally, links joined by commas without spaces: "ui
// engine/ui core,render" gives the links core and render. Lines with fewer than two words are
// skipped. A missing file gives an empty list, which the test asserts against.
std::vector<Library> read_layers(const fs::path& file) {
    std::vector<Library> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Library lib;
        std::string links;
        if (!(words >> lib.name >> lib.folder)) continue;
        words >> links;
        std::istringstream pieces(links);
        for (std::string link; std::getline(pieces, link, ',');)
            if (!link.empty()) lib.links.push_back(link);
        out.push_back(lib);
    }
    return out;
}

// Takes the .h and .cpp files directly in the folder, not those in folders below it. A missing
// folder gives an empty list. Sorting keeps the report in the same order on every run, as
// directory order is unspecified.
std::vector<fs::path> sources_in(const fs::path& dir) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) out.push_back(e.path());
    }
    std::ranges::sort(out);
    return out;
}

// Checks one library's folder; every problem is one line of the result.
std::vector<std::string> check_library(const fs::path& root, const Library& lib,
                                       const std::map<std::string, const Library*>& by_folder) {
    std::vector<std::string> problems;
    const int rank = rank_of(lib.folder);
    if (rank < 0) {
        problems.push_back(lib.folder + " has no place in the layer order of this test");
        return problems;
    }
    std::set<std::string> included_layers;
    std::set<std::string> used_outside;
    for (const fs::path& file : sources_in(root / lib.folder)) {
        const std::string shown = fs::relative(file, root).generic_string();
        for (const Include& inc : includes_of(file, shown)) {
            const std::string where = inc.file + ":" + std::to_string(inc.line) + ": ";
            if (inc.angled) {
                for (const Outside& o : kOutside)
                    if (inc.target.starts_with(o.include_prefix)) used_outside.insert(o.link_piece);
                // Angled includes are never judged as layers; they only note which outside
                // libraries are in use.
                continue;
            }
            const std::string folder = folder_of(inc.target);
            if (folder == lib.folder) continue;
            const int to = rank_of(folder);
            // An equal rank is refused too: engine/window and engine/gl stand side by side, so
            // neither may include the other.
            if (to < 0 || to >= rank) {
                problems.push_back(where + lib.folder + " may not include \"" + inc.target +
                                   "\" (" + (folder.empty() ? "not a layer" : folder) +
                                   " is not below it)");
                // A refused include does not count as use of that layer, so a link to it is
                // reported below as well.
                continue;
            }
            included_layers.insert(folder);
        }
    }
    std::set<std::string> linked_layers;
    for (const std::string& link : lib.links) {
        bool layer = false;
        for (const auto& [folder, other] : by_folder)
            if (other->name == link) {
                // Links are given by library name and includes by folder; storing the folder lets
                // the two sets be compared.
                linked_layers.insert(folder);
                layer = true;
            }
        if (layer) continue;
        const bool known = std::ranges::any_of(kOutside, [&](const Outside& o) {
            return link.find(o.link_piece) != std::string::npos;
        });
        const bool used = std::ranges::any_of(used_outside, [&](const std::string& piece) {
            return link.find(piece) != std::string::npos;
        });
        // Only links that kOutside knows can be reported, so an unlisted library passes in
        // silence, and BulletSoftBody is let through without an include. The reverse, an outside
        // include with no link for it, is not checked here.
        if (known && !used && link.find("BulletSoftBody") == std::string::npos)
            problems.push_back(lib.name + " links " + link + " but no file of " + lib.folder +
                               " includes it");
    }
    // Direct links are what counts: a library that includes engine/core but links only engine/ui
    // is reported, even if engine/ui brings engine/core along.
    for (const std::string& folder : included_layers)
        if (!linked_layers.contains(folder))
            problems.push_back(lib.name + " includes " + folder + " but does not link " +
                               by_folder.at(folder)->name);
    for (const std::string& folder : linked_layers)
        if (!included_layers.contains(folder))
            problems.push_back(lib.name + " links " + by_folder.at(folder)->name +
                               " but no file of " + lib.folder + " includes it");
    return problems;
}

TEST(Layers, IncludesPointDownAndLinksMatchThem) {
    const fs::path root(CARGAME_SOURCE_DIR);
    const std::vector<Library> libs = read_layers(fs::path(CARGAME_BINARY_DIR) / "layers.txt");
    ASSERT_FALSE(libs.empty()) << "layers.txt is missing from the build folder";
    std::map<std::string, const Library*> by_folder;
    // The map points into libs, so libs must not change while it is in use. If two libraries name
    // the same folder, the later one stays.
    for (const Library& lib : libs) by_folder[lib.folder] = &lib;

    std::vector<std::string> problems;
    for (const Library& lib : libs) {
        const std::vector<std::string> found = check_library(root, lib, by_folder);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    // Every folder with code is a library of its own.
    for (const char* top : {"engine", "packages", "game"})
        for (const fs::directory_entry& e : fs::directory_iterator(root / top))
            if (e.is_directory() && !sources_in(e.path()).empty()) {
                // generic_string() writes forward slashes on every platform, as kLayerOrder does,
                // so the text can match a key of the map.
                const std::string folder = fs::relative(e.path(), root).generic_string();
                // A new folder with code fails here until layers.txt lists it, and then in
                // check_library() until kLayerOrder gives it a rank.
                if (!by_folder.contains(folder))
                    problems.push_back(folder + " is not a library of its own");
            }
    // The application may use every layer, but never the tests.
    for (const fs::path& file : sources_in(root / "app"))
        for (const Include& inc : includes_of(file, fs::relative(file, root).generic_string()))
            if (!inc.angled && folder_of(inc.target) == "tests")
                problems.push_back(inc.file + ":" + std::to_string(inc.line) +
                                   ": app may not include \"" + inc.target + "\"");

    // Problems are gathered into a single failure, so one run lists them all instead of stopping
    // at the first.
    std::string report;
    for (const std::string& p : problems) report += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " layering problems:" << report;
}

}  // namespace
