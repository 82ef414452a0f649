/*
 * Gives the loader a set of components whose reflected members range from plain numbers to nested
 * arrays, and leaves traces that show what was done to them. Each describe function ties a name to
 * a member or operation, and register_probe_types puts the classes and the sticker loader in
 * place, so it has to run before a sticker is asked for by name. ProbeAll holds the data,
 * ProbeTarget records the operations run on it, and ProbeLife appends its awake and enable calls
 * to one list shared by the whole process.
 */
#pragma once
// Components covering every kind of reflected field (with an asset kind, a
// record, enums with and without names, references, arrays and bindings),
// shared by the content tests and the scene loader's fuzzer so both reach
// every branch of the loader.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/op_binding.h"
#include "engine/core/value_type.h"

namespace content_test {

// The gap before 5 keeps a value apart from its position: Sleepy is the third name but the number
// 5, so code that mixes up index and value shows a wrong mood.
enum class Mood { Calm = 0, Angry = 1, Sleepy = 5 };

}  // namespace content_test

// The specialization has to be declared before anything uses the names of Mood, and outside
// content_test, which is why that namespace closes here and opens again below.
template <>
struct engine::EnumNames<content_test::Mood> {
    static std::vector<std::pair<std::string, int>> values() {
        // Kept in step with the enum by hand: nothing ties a new enumerator to this list.
        return {{"Calm", 0}, {"Angry", 1}, {"Sleepy", 5}};
    }
};

namespace content_test {

// An enum without names: any number goes.
enum class Gear { Low, High };

class Sticker : public engine::Asset {
  public:
    // The same constant keys the loader in register_probe_types, so the kind an asset reports and
    // the kind it is loaded under cannot drift apart.
    static constexpr const char* kAssetKind = "sticker";
    using engine::Asset::Asset;
    const char* asset_kind() const override { return kAssetKind; }
};

struct Stats {
    static constexpr const char* kTypeName = "Stats";
    int32_t speed = 0;
    float grip = 0;
    // An array inside a record; through ProbeAll::history it also becomes an array inside a record
    // inside an array.
    std::vector<std::string> notes;
    static void describe(engine::RecordInfo<Stats>& r) {
        r.field("speed", &Stats::speed);
        r.field("grip", &Stats::grip);
        r.field("notes", &Stats::notes);
    }
};

class ProbeTarget : public engine::Behaviour {
    ENGINE_COMPONENT(ProbeTarget, engine::Behaviour)
    static void describe(engine::TypeInfo<ProbeTarget>& t) {
        t.field("level", &ProbeTarget::level);
        // The four operations cover the argument shapes: none, int, bool and string.
        t.op("Ping", &ProbeTarget::Ping);
        t.op("SetLevel", &ProbeTarget::SetLevel);
        t.op("Toggle", &ProbeTarget::Toggle);
        t.op("Say", &ProbeTarget::Say);
    }
    int32_t level = 0;
    // This counter, toggled and said are not registered as fields, so a change in them comes from
    // an operation or from C++ code, not from a field written by name.
    int32_t pings = 0;
    bool toggled = false;
    std::string said;
    void Ping() { ++pings; }
    void SetLevel(int32_t l) { level = l; }
    void Toggle(bool on) { toggled = on; }
    void Say(std::string s) { said = std::move(s); }
};

// A target of a derived class: component references of the base accept it.
class ProbeTargetPlus : public ProbeTarget {
    ENGINE_COMPONENT(ProbeTargetPlus, ProbeTarget)
};

class ProbeAll : public engine::Behaviour {
    ENGINE_COMPONENT(ProbeAll, engine::Behaviour)
    static void describe(engine::TypeInfo<ProbeAll>& t) {
        t.field("flag", &ProbeAll::flag);
        t.field("count", &ProbeAll::count);
        t.field("speed", &ProbeAll::speed);
        t.field("label", &ProbeAll::label);
        t.field("size", &ProbeAll::size);
        t.field("offset", &ProbeAll::offset);
        t.field("tint", &ProbeAll::tint);
        t.field("mood", &ProbeAll::mood);
        t.field("gear", &ProbeAll::gear);
        t.field("other", &ProbeAll::other);
        t.field("target", &ProbeAll::target);
        t.field("sticker", &ProbeAll::sticker);
        t.field("stats", &ProbeAll::stats);
        t.field("numbers", &ProbeAll::numbers);
        t.field("grid", &ProbeAll::grid);
        t.field("others", &ProbeAll::others);
        t.field("targets", &ProbeAll::targets);
        t.field("history", &ProbeAll::history);
        t.field("stickers", &ProbeAll::stickers);
        t.field("moods", &ProbeAll::moods);
        t.field("on_click", &ProbeAll::on_click);
        t.field("on_hold", &ProbeAll::on_hold);
        // Has no storage of its own: it reads and writes count. Writing 5 stores 2 and reads back
        // 4, and writing it after count replaces what count held.
        t.property<int32_t>(
            "doubled", [](const ProbeAll& p) { return p.count * 2; },
            [](ProbeAll& p, int32_t v) { p.count = v / 2; });
    }
    bool flag = false;
    int32_t count = 0;
    float speed = 0;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    engine::Color tint;
    Mood mood = Mood::Calm;
    Gear gear = Gear::Low;
    engine::Ref<engine::GameObject> other;
    engine::Ref<ProbeTarget> target;
    // A plain pointer that ProbeAll never deletes; null means no sticker is set.
    Sticker* sticker = nullptr;
    Stats stats;
    std::vector<int32_t> numbers;
    // Rows are separate vectors, so they may differ in length or be empty.
    std::vector<std::vector<int32_t>> grid;
    std::vector<engine::Ref<engine::GameObject>> others;
    std::vector<engine::Ref<ProbeTarget>> targets;
    std::vector<Stats> history;
    std::vector<Sticker*> stickers;
    std::vector<Mood> moods;
    std::vector<engine::OpBinding> on_click;
    engine::OpBinding on_hold;
};

// Not a Behaviour: cannot be disabled.
class ProbePlain : public engine::Component {
    ENGINE_COMPONENT(ProbePlain, engine::Component)
    static void describe(engine::TypeInfo<ProbePlain>& t) { t.field("value", &ProbePlain::value); }
    int32_t value = 0;
};

// Notes what it saw when it woke: fields must be written before awake.
class ProbeLife : public engine::Behaviour {
    ENGINE_COMPONENT(ProbeLife, engine::Behaviour)
    static void describe(engine::TypeInfo<ProbeLife>& t) {
        t.field("value", &ProbeLife::value);
        t.field("partner", &ProbeLife::partner);
    }
    // Nothing here empties the list, so entries of earlier scenes stay until the caller clears it
    // through the returned reference.
    static std::vector<std::string>& events() {
        static std::vector<std::string> e;
        return e;
    }
    int32_t value = 0;
    engine::Ref<engine::GameObject> partner;
    void awake() override {
        // The values are turned into text at this moment, so later writes do not alter the entry:
        // with name() "A", value 7 and no partner it reads "A.awake value=7 partner=null".
        events().push_back(name() + ".awake value=" + std::to_string(value) +
                           " partner=" + (partner ? partner->name() : "null"));
    }
    void on_enable() override { events().push_back(name() + ".enable"); }
};

// The only names the loader accepts, matched exactly: "Star" loads, "star" does not.
inline const std::set<std::string> kStickers = {"Star", "Moon"};

inline void register_probe_types() {
    engine::class_of<engine::GameObject>();
    engine::class_of<ProbeTarget>();
    engine::class_of<ProbeTargetPlus>();
    engine::class_of<ProbeAll>();
    engine::class_of<ProbePlain>();
    engine::class_of<ProbeLife>();
    // The lambda captures nothing and reads only kStickers, so it can be kept after this function
    // returns.
    engine::AssetLibrary::instance().set_loader(
        Sticker::kAssetKind, [](const std::string& name) -> std::unique_ptr<engine::Asset> {
            // Null reports an unknown name, which lets a test reach the missing asset case.
            if (!kStickers.contains(name)) return nullptr;
            return std::make_unique<Sticker>(name);
        });
}

}  // namespace content_test
