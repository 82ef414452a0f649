// Feeds arbitrary bytes to the scene loader as a scene file, with a few
// prefabs and the content tests' component classes of every field kind. Whatever the
// bytes, the loader must not crash or leak, a scene it refuses must come
// with at least one error line, and every line must stay one line.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/op_binding.h"
#include "engine/core/scene.h"
#include "tests/support/probe_types.h"

namespace {

void write(const std::filesystem::path& path, const std::string& text) {
    // An output stream does not create missing directories, so they are made first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::filesystem::path g_root;
std::unique_ptr<engine::ContentLoader> g_loader;

void remove_root() {
    // The loader is released before the directory it was built on is deleted. The error_code
    // overload keeps a failed removal from throwing during exit.
    g_loader.reset();
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::set_print(false);
    content_test::register_probe_types();
    g_root = std::filesystem::temp_directory_path() /
             ("cargame-scene-fuzz-" + std::to_string(::getpid()));
    write(g_root / "build.json", R"({"first": "Fuzz", "scenes": ["Fuzz"]})");
    write(g_root / "prefabs" / "car.json", R"({"name": "Car", "components": [
        {"type": "ProbeAll", "fields": {"other": "/Body", "target": "/Body#ProbeTarget", "others": ["/", "/Body/Wheel"],
         "on_click": [{"target": "/Body#ProbeTarget", "op": "SetLevel", "arg": 3}]}}],
        "children": [{"name": "Body", "components": [{"type": "ProbeTarget"}],
                      "children": [{"name": "Wheel"}]}]})");
    write(g_root / "prefabs" / "truck.json", R"({"name": "Truck", "children": [
        {"prefab": "car", "name": "Cab", "components": [{"type": "ProbeAll", "fields": {"other": "/Trailer"}}]},
        {"name": "Trailer"}]})");
    write(g_root / "prefabs" / "loop.json",
          R"({"name": "Loop", "children": [{"prefab": "loop"}]})");
    g_loader = std::make_unique<engine::ContentLoader>(std::vector<std::filesystem::path>{g_root});
    std::atexit(remove_root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Captured anew for each input, so the counts below concern this scene alone.
    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scene = g_loader->build_scene_from_text("Fuzz", text);
    if (!scene && log.count(engine::LogLevel::Error) == 0) std::abort();
    // The reverse must hold too: a scene that was accepted may not have logged an error.
    if (scene && log.count(engine::LogLevel::Error) != 0) std::abort();
    // Input text can contain line breaks, and a message that quoted them raw would split into
    // several lines.
    for (const engine::LogLine& line : log.lines())
        if (line.text.find_first_of("\r\n") != std::string::npos) std::abort();
    return 0;
}
