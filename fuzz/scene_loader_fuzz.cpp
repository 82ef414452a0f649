// Feeds arbitrary bytes to the scene loader as a scene file, with a few
// prefabs and component classes of every field kind to reach. Whatever the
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

namespace {

// The values must agree with the numbers in EnumNames<Lane> below.
enum class Lane { Left, Right };

class Decal : public engine::Asset {
  public:
    // The same string registers the loader in LLVMFuzzerInitialize and is returned by asset_kind,
    // so the two cannot drift apart.
    static constexpr const char* kAssetKind = "decal";
    using engine::Asset::Asset;
    const char* asset_kind() const override { return kAssetKind; }
};

// A plain record, reached in FuzzAll both as a single value and as a list, with a list of its own
// inside.
struct Tuning {
    static constexpr const char* kTypeName = "Tuning";
    int32_t gear = 0;
    float ratio = 0;
    std::vector<glm::vec2> curve;
    static void describe(engine::RecordInfo<Tuning>& r) {
        r.field("gear", &Tuning::gear);
        r.field("ratio", &Tuning::ratio);
        r.field("curve", &Tuning::curve);
    }
};

// The component that typed references and button bindings point at. Its ops take no argument, a
// number and a string, so a binding's argument can match or mismatch each form.
class FuzzTarget : public engine::Behaviour {
    ENGINE_COMPONENT(FuzzTarget, engine::Behaviour)
    static void describe(engine::TypeInfo<FuzzTarget>& t) {
        t.field("level", &FuzzTarget::level);
        t.op("Go", &FuzzTarget::Go);
        t.op("Set", &FuzzTarget::Set);
        t.op("Say", &FuzzTarget::Say);
    }
    int32_t level = 0;
    void Go() {}
    void Set(int32_t l) { level = l; }
    void Say(std::string) {}
};

// Holds a field of each kind, including references, an asset, a record, lists, a list of lists and
// op bindings. The one- or two-letter names are the keys a scene's JSON must use.
class FuzzAll : public engine::Behaviour {
    ENGINE_COMPONENT(FuzzAll, engine::Behaviour)
    static void describe(engine::TypeInfo<FuzzAll>& t) {
        t.field("b", &FuzzAll::b);
        t.field("i", &FuzzAll::i);
        t.field("f", &FuzzAll::f);
        t.field("s", &FuzzAll::s);
        t.field("v2", &FuzzAll::v2);
        t.field("v3", &FuzzAll::v3);
        t.field("c", &FuzzAll::c);
        t.field("e", &FuzzAll::e);
        t.field("o", &FuzzAll::o);
        t.field("t", &FuzzAll::t);
        t.field("a", &FuzzAll::a);
        t.field("r", &FuzzAll::r);
        t.field("os", &FuzzAll::os);
        t.field("rs", &FuzzAll::rs);
        t.field("nested", &FuzzAll::nested);
        t.field("on_click", &FuzzAll::on_click);
    }
    bool b = false;
    int32_t i = 0;
    float f = 0;
    std::string s;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    engine::Color c;
    Lane e = Lane::Left;
    engine::Ref<engine::GameObject> o;
    engine::Ref<FuzzTarget> t;
    Decal* a = nullptr;
    Tuning r;
    std::vector<engine::Ref<engine::GameObject>> os;
    std::vector<Tuning> rs;
    std::vector<std::vector<int32_t>> nested;
    std::vector<engine::OpBinding> on_click;
};

// A component with no fields of its own, so any field given for it is unknown to this class.
class FuzzPlain : public engine::Component {
    ENGINE_COMPONENT(FuzzPlain, engine::Component)
};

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

// Stands outside the unnamed namespace because a specialisation must be declared in a namespace
// that encloses the engine's template.
template <>
struct engine::EnumNames<Lane> {
    static std::vector<std::pair<std::string, int>> values() { return {{"Left", 0}, {"Right", 1}}; }
};

// libFuzzer calls this once before the first input; the loader and files made here are shared by
// all inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::set_print(false);
    engine::class_of<FuzzAll>();
    engine::class_of<FuzzTarget>();
    engine::class_of<FuzzPlain>();
    engine::AssetLibrary::instance().set_loader(
        Decal::kAssetKind, [](const std::string& name) -> std::unique_ptr<engine::Asset> {
            // Two names give an asset and the rest give null, so inputs can reach both the found
            // and the missing asset.
            if (name != "flames" && name != "stripes") return nullptr;
            return std::make_unique<Decal>(name);
        });
    // The process id keeps fuzzers running side by side from writing to or deleting each other's
    // directory.
    g_root = std::filesystem::temp_directory_path() /
             ("cargame-scene-fuzz-" + std::to_string(::getpid()));
    write(g_root / "build.json", R"({"first": "Fuzz", "scenes": ["Fuzz"]})");
    // References within a prefab, by object path and by path with a component, along with a
    // binding that carries a number.
    write(g_root / "prefabs" / "car.json", R"({"name": "Car", "components": [
        {"type": "FuzzAll", "fields": {"o": "/Body", "t": "/Body#FuzzTarget", "os": ["/", "/Body/Wheel"],
         "on_click": [{"target": "/Body#FuzzTarget", "op": "Set", "arg": 3}]}}],
        "children": [{"name": "Body", "components": [{"type": "FuzzTarget"}],
                      "children": [{"name": "Wheel"}]}]})");
    // A prefab inside a prefab: car is renamed Cab and given an extra component whose reference
    // points at its sibling.
    write(g_root / "prefabs" / "truck.json", R"({"name": "Truck", "children": [
        {"prefab": "car", "name": "Cab", "components": [{"type": "FuzzAll", "fields": {"o": "/Trailer"}}]},
        {"name": "Trailer"}]})");
    // Contains itself, so a scene that uses it tests whether the loader stops the recursion.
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
