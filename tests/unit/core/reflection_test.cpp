/*
 * Checks that components can be read, written and operated by name through their registered
 * descriptions. Gadget registers its members in describe, and the CoreReflection fixture keeps one
 * live Gadget whose fields its helpers look up and pass through read_value and write_value. Other
 * tests use the descriptors directly for nested records, arrays, property setters, statics and
 * operations, and bindings add an argument check before the call. Refusal messages are compared as
 * text, so rewording them in the engine fails these tests.
 */
#include <gtest/gtest.h>

#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/op_binding.h"
#include "engine/core/type_registry.h"
#include "engine/core/value_type.h"
#include "tests/unit/core/core_fixture.h"

namespace coretest {

// The implicit values 0, 1 and 2 must stay in step with the pairs in EnumNames below.
enum class Mode { Slow, Fast, Turbo };

}  // namespace coretest

// The specialization has to be declared before Gadget's registration first needs it, which is why
// the coretest namespace is closed here and reopened afterwards. The order of the pairs also shows
// in the error texts, as in "Slow, Fast, Turbo".
template <>
struct engine::EnumNames<coretest::Mode> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"Slow", 0}, {"Fast", 1}, {"Turbo", 2}};
    }
};

namespace coretest {
namespace {

class Material : public engine::Asset {
  public:
    static constexpr const char* kAssetKind = "material";
    using Asset::Asset;
    const char* asset_kind() const override { return kAssetKind; }
};

// Serves as the asset of the wrong kind: writing one to the material field must be refused.
class Texture : public engine::Asset {
  public:
    static constexpr const char* kAssetKind = "texture";
    using Asset::Asset;
    const char* asset_kind() const override { return kAssetKind; }
};

// A plain record with no component base. It is described by its own field list, so it can sit
// inside Gadget directly or as the element of a vector.
struct Stats {
    static constexpr const char* kTypeName = "Stats";
    static void describe(engine::RecordInfo<Stats>& r) {
        r.field("laps", &Stats::laps).field("best", &Stats::best);
    }
    int32_t laps = 0;
    float best = 0;
};

// A component with a field of every kind, properties, a static and ops.
class Gadget : public engine::Behaviour {
    ENGINE_COMPONENT(Gadget, engine::Behaviour)
    static void describe(engine::TypeInfo<Gadget>& t) {
        t.field("flag", &Gadget::flag)
            .field("count", &Gadget::count)
            .field("speed", &Gadget::speed)
            .field("label", &Gadget::label)
            .field("size", &Gadget::size)
            .field("offset", &Gadget::offset)
            .field("tint", &Gadget::tint)
            .field("mode", &Gadget::mode)
            .field("target", &Gadget::target)
            .field("buddy", &Gadget::buddy)
            .field("material", &Gadget::material)
            .field("stats", &Gadget::stats)
            .field("lap_times", &Gadget::lap_times)
            .field("history", &Gadget::history)
            .field("on_click", &Gadget::on_click)
            .field("secret", &Gadget::secret);
        // Nothing is stored for this property; both functions convert to and from speed. Setting
        // 36 stores 10, and reading it gives 36 again.
        t.property<float>(
            "speed_kmh", [](const Gadget& g) { return g.speed * 3.6f; },
            [](Gadget& g, float v) { g.speed = v / 3.6f; });
        t.read_only<int32_t>("twice", [](const Gadget& g) { return g.count * 2; });
        // Static fields are kept apart from instance fields: find_static finds this one,
        // find_field does not.
        t.static_field("made", &Gadget::made);
        t.op("Reset", &Gadget::Reset)
            .op("SetCount", &Gadget::SetCount)
            .op("SetFlag", &Gadget::SetFlag);
        t.op("Rename", &Gadget::Rename);
    }

    bool flag = false;
    int32_t count = 0;
    float speed = 0;
    std::string label;
    glm::vec2 size{0};
    glm::vec3 offset{0};
    engine::Color tint;
    Mode mode = Mode::Slow;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Recorder> buddy;
    // A plain reference without ownership; the fixture hands the asset itself to AssetLibrary as a
    // unique_ptr.
    Material* material = nullptr;
    Stats stats;
    std::vector<int32_t> lap_times;
    std::vector<Stats> history;
    engine::OpBinding on_click;
    // Lives as long as the process, not the fixture. The static field test leaves it at 6, so no
    // test may count on finding 0.
    static inline int32_t made = 0;
    // Records which operations ran and with what argument. It is not registered, and tests clear
    // it before each call they check.
    Events calls;

    void Reset() { calls.push_back("Reset"); }
    void SetCount(int32_t n) { calls.push_back("SetCount " + std::to_string(n)); }
    void SetFlag(bool on) { calls.push_back(on ? "SetFlag true" : "SetFlag false"); }
    void Rename(const std::string& s) { calls.push_back("Rename " + s); }

  private:
    // Private but still registered, because describe is a member and may name it. Reflection then
    // reads and writes it through its address like a public field.
    int32_t secret = 3;
};

class CoreReflection : public CoreTest {
  protected:
    // Members are initialised in the order they are declared below, after the CoreTest base, so
    // the world already exists. The downcast holds because the asset just added was made as a
    // Material.
    CoreReflection()
        : holder(add_live("Holder")),
          gadget(world.create_object("G")->add_component<Gadget>()),
          mat(static_cast<Material*>(
              engine::AssetLibrary::instance().add(std::make_unique<Material>("asphalt")))),
          tex(engine::AssetLibrary::instance().add(std::make_unique<Texture>("sky"))) {}

    // Expects a name registered in describe: the result is a reference, which cannot stand for a
    // missing field. ASSERT_NE is not usable here because it needs a function returning void.
    const engine::FieldInfo& field(const char* name) {
        const engine::FieldInfo* f = engine::class_of<Gadget>().find_field(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    engine::Value read(const char* name) {
        const engine::FieldInfo& f = field(name);
        return engine::read_value(f.address(gadget), *f.type);
    }
    // The field turns the instance into the address of the member, and its type tells write_value
    // how to treat that memory. Properties have no part in this; their tests call get and set
    // instead.
    bool write(const char* name, const engine::Value& v, std::string* why) {
        const engine::FieldInfo& f = field(name);
        return engine::write_value(f.address(gadget), *f.type, v, why);
    }

    Recorder* holder;
    Gadget* gadget;
    Material* mat;
    engine::Asset* tex;
};

TEST_F(CoreReflection, FieldsOfEveryKindReadBackWhatWasWritten) {
    engine::GameObject* empty = world.create_object("Empty");
    struct Case {
        const char* field;
        engine::Value in;
        engine::Value out;
    };
    // Where in and out differ, the write converts: int 3 becomes 3.0f, the text "Fast" becomes 1,
    // a component given to an object reference becomes its object, and an object given to a
    // Recorder reference becomes its Recorder. A monostate clears a reference, which then reads
    // back as a null of the reference's own pointer type.
    const Case cases[] = {
        {"flag", true, true},
        {"count", int32_t{7}, int32_t{7}},
        {"speed", 2.5f, 2.5f},
        {"speed", int32_t{3}, 3.0f},
        {"label", std::string("pit lane"), std::string("pit lane")},
        {"size", glm::vec2(1, 2), glm::vec2(1, 2)},
        {"offset", glm::vec3(1, 2, 3), glm::vec3(1, 2, 3)},
        {"tint", engine::Color{0.5f, 0.25f, 0, 1}, engine::Color{0.5f, 0.25f, 0, 1}},
        {"mode", int32_t{2}, int32_t{2}},
        {"mode", std::string("Fast"), int32_t{1}},
        {"target", empty, empty},
        {"target", static_cast<engine::Component*>(holder), &holder->game_object()},
        {"target", std::monostate{}, static_cast<engine::GameObject*>(nullptr)},
        {"buddy", static_cast<engine::Component*>(holder), static_cast<engine::Component*>(holder)},
        {"buddy", &holder->game_object(), static_cast<engine::Component*>(holder)},
        {"buddy", std::monostate{}, static_cast<engine::Component*>(nullptr)},
        {"material", static_cast<engine::Asset*>(mat), static_cast<engine::Asset*>(mat)},
        {"material", std::monostate{}, static_cast<engine::Asset*>(nullptr)},
        {"secret", int32_t{9}, int32_t{9}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(std::string(tc.field) + " = " + engine::value_to_string(tc.in));
        std::string why;
        EXPECT_TRUE(write(tc.field, tc.in, &why)) << why;
        EXPECT_EQ(read(tc.field), tc.out);
    }
    // The cases share one gadget and run in order, so the last write to a field decides its end
    // state: "Fast" came after 2, and buddy was cleared last.
    EXPECT_EQ(gadget->mode, Mode::Fast);
    EXPECT_EQ(gadget->buddy.get(), nullptr);
}

TEST_F(CoreReflection, WriteThatDoesNotFitSaysWhyAndLeavesTheField) {
    engine::GameObject* empty = world.create_object("Empty");
    struct Case {
        const char* field;
        engine::Value in;
        const char* why;
    };
    // Conversion is limited: text does not become an int, nor an int a bool, and enum values must
    // be among the listed ones. A reference also checks what it is given, so an object without a
    // Recorder and a component of another class fail with different messages.
    const Case cases[] = {
        {"count", std::string("7"), "an int cannot hold \"7\" (a text)"},
        {"flag", int32_t{1}, "a bool cannot hold 1 (an int)"},
        {"mode", std::string("Warp"), "unknown enum value \"Warp\" (one of: Slow, Fast, Turbo)"},
        {"mode", int32_t{7}, "7 is not a value of this enum (Slow, Fast, Turbo)"},
        {"tint", engine::Color{0, 0, 0, 1.5f}, "colour channels go from 0 to 1, found 1.5"},
        {"buddy", empty, "/Empty has no Recorder"},
        {"buddy", static_cast<engine::Component*>(gadget), "expected a Recorder, not a Gadget"},
        {"material", tex, "sky is not a material"},
        {"stats", int32_t{1}, "a record is set element by element"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.field);
        // Read before the refused write, so the comparison below proves that a failure leaves no
        // partial change behind.
        const engine::Value before = read(tc.field);
        std::string why;
        EXPECT_FALSE(write(tc.field, tc.in, &why));
        EXPECT_NE(why.find(tc.why), std::string::npos) << why;
        EXPECT_EQ(read(tc.field), before);
    }
}

TEST_F(CoreReflection, RecordAndArrayFieldsAreReachedElementByElement) {
    const engine::FieldInfo& stats = field("stats");
    ASSERT_EQ(stats.type->kind, engine::Kind::Record);
    const engine::FieldInfo* laps = stats.type->find_field("laps");
    ASSERT_NE(laps, nullptr);
    // Addresses are chained: the outer field turns the gadget into the address of its Stats, and
    // the inner field turns that into the address of laps.
    EXPECT_TRUE(engine::write_value(laps->address(stats.address(gadget)), *laps->type, int32_t{12},
                                    nullptr));
    EXPECT_EQ(gadget->stats.laps, 12);

    const engine::FieldInfo& times = field("lap_times");
    ASSERT_EQ(times.type->kind, engine::Kind::Array);
    ASSERT_EQ(times.type->element->kind, engine::Kind::Int);
    // This is the address of the vector object, which stays valid across a resize. Element
    // addresses may move, so they are fetched with at only after resizing.
    void* vec = times.address(gadget);
    times.type->resize(vec, 3);
    for (size_t i = 0; i < 3; ++i)
        engine::write_value(times.type->at(vec, i), *times.type->element,
                            static_cast<int32_t>(10 * i), nullptr);
    EXPECT_EQ(gadget->lap_times, (std::vector<int32_t>{0, 10, 20}));
    EXPECT_EQ(times.type->size(vec), 3u);

    const engine::FieldInfo& history = field("history");
    ASSERT_EQ(history.type->element->kind, engine::Kind::Record);
    void* hist = history.address(gadget);
    history.type->resize(hist, 2);
    const engine::FieldInfo* best = history.type->element->find_field("best");
    ASSERT_NE(best, nullptr);
    // Three steps reach history[1].best: the vector's address, element 1 within its new size of 2,
    // then the field inside that record.
    engine::write_value(best->address(history.type->at(hist, 1)), *best->type, 61.5f, nullptr);
    EXPECT_FLOAT_EQ(gadget->history[1].best, 61.5f);

    EXPECT_EQ(field("on_click").type->kind, engine::Kind::Binding);
    // Classes are compared by address, which relies on class_of giving the same ClassInfo for a
    // class each time.
    EXPECT_EQ(&field("buddy").type->ref_class(), &engine::class_of<Recorder>());
}

TEST_F(CoreReflection, PropertiesGoThroughTheirSettersSideEffectsIncluded) {
    frames(1);
    // Throws away the events of the first frame, so the next take_log holds only what the setter
    // causes.
    take_log();
    const engine::FieldInfo* active = engine::class_of<engine::GameObject>().find_field("active");
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(active->is_property());
    // Going through the setter is what makes on_disable run; changing a stored flag directly would
    // skip it.
    active->set(&holder->game_object(), false);
    EXPECT_EQ(take_log(), (Events{"Holder.on_disable"}));
    EXPECT_EQ(active->get(&holder->game_object()), engine::Value(false));
    active->set(&holder->game_object(), true);
    // Drops the events of switching the object back on, which would otherwise mix with the ones
    // checked for the component.
    take_log();

    // Found on Recorder through its Behaviour base.
    const engine::FieldInfo* enabled = engine::class_of<Recorder>().find_field("enabled");
    ASSERT_NE(enabled, nullptr);
    enabled->set(holder, false);
    EXPECT_EQ(take_log(), (Events{"Holder.on_disable"}));
    EXPECT_FALSE(holder->enabled());

    const engine::FieldInfo& kmh = field("speed_kmh");
    kmh.set(gadget, 36.0f);
    EXPECT_FLOAT_EQ(gadget->speed, 10.0f);
    EXPECT_FLOAT_EQ(std::get<float>(kmh.get(gadget)), 36.0f);

    const engine::FieldInfo& twice = field("twice");
    gadget->count = 4;
    EXPECT_EQ(twice.get(gadget), engine::Value(int32_t{8}));
    // A read-only property has an empty setter, so code that handles fields generically must test
    // set before calling it.
    EXPECT_FALSE(twice.set);
    EXPECT_FALSE(engine::class_of<engine::GameObject>().find_field("active_in_hierarchy")->set);
}

TEST_F(CoreReflection, StaticFieldsAreReadAndWrittenApartFromInstanceFields) {
    const engine::FieldInfo* made = engine::class_of<Gadget>().find_static("made");
    ASSERT_NE(made, nullptr);
    // No instance is involved: static_address takes the place of address(gadget). The lines below
    // change the variable directly to show that both routes reach the same storage.
    EXPECT_TRUE(engine::write_value(made->static_address, *made->type, int32_t{5}, nullptr));
    EXPECT_EQ(Gadget::made, 5);
    Gadget::made = 6;
    EXPECT_EQ(engine::read_value(made->static_address, *made->type), engine::Value(int32_t{6}));
    EXPECT_EQ(engine::class_of<Gadget>().find_field("made"), nullptr);
}

TEST_F(CoreReflection, OpsRunWithTheirArgument) {
    struct Case {
        const char* op;
        engine::ArgKind kind;
        engine::OpArg arg;
        const char* call;
    };
    const Case cases[] = {{"Reset", engine::ArgKind::None, {}, "Reset"},
                          {"SetCount", engine::ArgKind::Int, int32_t{4}, "SetCount 4"},
                          {"SetFlag", engine::ArgKind::Bool, true, "SetFlag true"},
                          {"Rename", engine::ArgKind::String, std::string("Blue"), "Rename Blue"}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.op);
        const engine::OpInfo* op = engine::class_of<Gadget>().find_op(tc.op);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->arg, tc.kind);
        gadget->calls.clear();
        op->invoke(gadget, tc.arg);
        EXPECT_EQ(gadget->calls, (Events{tc.call}));
    }
}

TEST_F(CoreReflection, UnknownNamesFindNothing) {
    const engine::ClassInfo& gadget_class = engine::class_of<Gadget>();
    EXPECT_EQ(gadget_class.find_field("nope"), nullptr);
    EXPECT_EQ(gadget_class.find_op("nope"), nullptr);
    EXPECT_EQ(gadget_class.find_static("nope"), nullptr);
    EXPECT_EQ(engine::TypeRegistry::instance().find("NoSuchClass"), nullptr);

    EXPECT_EQ(engine::TypeRegistry::instance().find("Gadget"), &gadget_class);
    EXPECT_TRUE(gadget_class.is_a(engine::class_of<engine::Behaviour>()));
    EXPECT_FALSE(gadget_class.is_a(engine::class_of<Recorder>()));
    // Adds a component whose class is known only at run time. The cast confirms that a real Gadget
    // was made, and the lookup after it shows that asking for a base class finds the derived
    // component.
    engine::Component* made = world.create_object("Made")->add_component(gadget_class);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Gadget*>(made), nullptr);
    EXPECT_EQ(made->game_object().get_component(engine::class_of<engine::Behaviour>()), made);
}

TEST_F(CoreReflection, BindingChecksTheOperationAndItsArgument) {
    struct Case {
        const char* op;
        engine::OpArg arg;
        const char* why;  // nullptr: the binding fits
    };
    // Arguments must match exactly: the text "3" is not converted for SetCount, and an operation
    // without a parameter refuses a surplus one.
    const Case cases[] = {
        {"SetCount", int32_t{3}, nullptr},
        {"Reset", {}, nullptr},
        {"Launch", {}, "unknown operation Gadget.Launch"},
        {"SetCount", std::string("3"), "Gadget.SetCount takes int argument, not string"},
        {"SetCount", {}, "Gadget.SetCount takes int argument, not none"},
        {"Reset", true, "Gadget.Reset takes none argument, not bool"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.op);
        std::string why;
        // Each case is judged twice, first from the class alone, then by invoking a binding on the
        // live gadget. Both must agree, and the reason from the check must also appear in the log.
        EXPECT_EQ(engine::check_binding(engine::class_of<Gadget>(), tc.op, tc.arg, &why),
                  tc.why == nullptr);
        if (tc.why) {
            EXPECT_EQ(why, tc.why);
        }

        // A new capture for each case keeps an error logged by an earlier one from satisfying the
        // check.
        engine::LogCapture capture;
        gadget->calls.clear();
        engine::OpBinding binding{engine::Ref<engine::Component>(gadget), tc.op, tc.arg};
        EXPECT_EQ(binding.invoke(), tc.why == nullptr);
        EXPECT_EQ(gadget->calls.size(), tc.why ? 0u : 1u);
        if (tc.why) {
            EXPECT_TRUE(capture.has(engine::LogLevel::Error, tc.why));
        }
    }

    // The binding is made while the gadget is alive and invoked after its destruction. The
    // reference must notice the loss, so invoke returns false and logs an error instead of calling
    // Reset.
    engine::OpBinding to_gone{engine::Ref<engine::Component>(gadget), "Reset", {}};
    world.destroy(gadget);
    engine::LogCapture capture;
    EXPECT_FALSE(to_gone.invoke());
    EXPECT_TRUE(capture.has(engine::LogLevel::Error, "the target component is gone"));
}

}  // namespace
}  // namespace coretest
