/*
 * Turns JSON values into component fields in two phases. write_field finds the reflected field and
 * goes either to write, which works on a memory address and recurses through records and arrays,
 * or to write_property, which goes through a setter. Plain values pass through convert and are
 * stored at once, while non-null references and bindings join pending_ with a callback or binding
 * pointer. resolve_references must run after the object tree is complete, and the addresses queued
 * here must stay valid until then. Problems go to the report and the remaining fields are still
 * processed, so the caller has to look there for failure.
 */
#include "engine/content/field_value_parser.h"

#include <cstdint>
#include <limits>

#include "engine/content/content_report.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/value_type.h"

namespace engine {

namespace {

// Returns false so that a reader can set its message and leave in one expression. `why` is written
// without a check, so it must not be null.
bool fail(std::string* why, std::string text) {
    *why = std::move(text);
    return false;
}

// Takes JSON integers only: 2 passes, 2.0 is a float and is refused. `out` is left untouched on
// failure.
bool read_int32(const Json& v, int32_t* out, std::string* why) {
    if (!v.is_number_integer()) return fail(why, "expected int" + found(v));
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Unsigned values are compared as uint64_t because a huge one would wrap when read as int64_t:
    // 18446744073709551615 would become -1 and pass the range test. 2147483647 fits, 2147483648
    // does not.
    const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(kMax)
                                             : v.get<int64_t>() >= kMin && v.get<int64_t>() <= kMax;
    if (!fits) return fail(why, v.dump() + " is out of int range");
    *out = static_cast<int32_t>(v.get<int64_t>());
    return true;
}

// Joins the names for error messages, with the separator put before each name but the first, as in
// "A, B, C".
std::string enum_names(const ValueType& type) {
    std::string list;
    for (const auto& [name, value] : type.enum_values) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// A string must equal one of the listed names exactly; an integer must equal one of the listed
// values. Either way the result is stored as int32_t, so later code sees no difference between the
// two spellings.
bool read_enum(const ValueType& type, const Json& v, Value* out, std::string* why) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        for (const auto& [name, value] : type.enum_values)
            if (name == s) return (*out = static_cast<int32_t>(value), true);
        if (type.enum_values.empty())
            return fail(why, "unknown enum value \"" + s + "\" (this enum takes numbers)");
        return fail(why, "unknown enum value \"" + s + "\" (one of: " + enum_names(type) + ")");
    }
    if (!v.is_number_integer())
        return fail(why, "expected an enum value, a name or a number" + found(v));
    int32_t n = 0;
    if (!read_int32(v, &n, why)) return false;
    // An enum that lists no values starts out as accepted, so any number in int range passes. With
    // values 0, 1 and 2 listed, 3 matches none and is refused.
    bool named = type.enum_values.empty();
    for (const auto& [name, value] : type.enum_values) named = named || value == n;
    if (!named)
        return fail(why,
                    std::to_string(n) + " is not a value of this enum (" + enum_names(type) + ")");
    *out = n;
    return true;
}

// Both ends of the range are allowed: [1, 0.5, 0, 1] passes, while [255, 0, 0, 255] stops at the
// first channel and reports 255 as found.
bool read_colour(const Json& v, Value* out, std::string* why) {
    float c[4];
    if (!read_floats(v, 4, "colour [r, g, b, a]", c, why)) return false;
    for (size_t i = 0; i < 4; ++i)
        if (c[i] < 0.0f || c[i] > 1.0f)
            return fail(why, "colour channels go from 0 to 1, found " + v[i].dump());
    *out = Color{c[0], c[1], c[2], c[3]};
    return true;
}

// Null and "" both clear the field by giving the empty value. A name is looked up under the
// field's asset type, and the asset found must also pass asset_fits, since the type name alone
// does not settle whether this field can hold it.
bool read_asset(const ValueType& type, const Json& v, Value* out, std::string* why) {
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty()))
        return (*out = std::monostate{}, true);
    if (!v.is_string()) return fail(why, "expected the name of a " + type.name + found(v));
    const std::string& name = v.get_ref<const std::string&>();
    AssetLibrary& library = AssetLibrary::instance();
    Asset* asset = library.find(type.name, name);
    // Its loader has said why the file is unusable; the scene goes without it.
    if (!asset && library.unreadable(type.name, name)) return (*out = std::monostate{}, true);
    if (!asset) return fail(why, "unknown " + type.name + " \"" + name + "\"");
    if (!type.asset_fits(asset))
        return fail(why,
                    "the " + type.name + " \"" + name + "\" is not of the class this field holds");
    *out = asset;
    return true;
}

// These values have no path to look up, so queue_reference stores them directly. Queued instead,
// "" would fail in resolve, which wants a leading "/".
bool is_null_reference(const Json& v) {
    return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty());
}

}  // namespace

FieldValueParser::FieldValueParser(ContentReport& report) : report_(report) {}

void FieldValueParser::error(const Site& site, const std::string& message) {
    report_.error(site.origin->file, site.location, message);
}

// Chooses the route by how the field is reflected: one with an address is written in place, one
// without goes through its setter. The location built here, such as
// "/Canvas/Panel#Button.on_click", is the stem to which nested writes add ".key" or "[0]".
void FieldValueParser::write_field(Component& component, const ClassInfo& type,
                                   const FieldSpec& field) {
    const Site site{&field.origin, field.origin.object_path + "#" + type.name() + "." + field.name};
    const FieldInfo* info = type.find_field(field.name);
    if (!info) {
        error(site, type.name() + " has no field \"" + field.name + "\"");
        return;
    }
    // Reflected members are reached from the component's own address.
    void* owner = &component;
    if (info->address)
        write(info->address(owner), *info->type, *field.value, site);
    else
        write_property(owner, *info, *field.value, site);
}

// Handles fields that have no address, so there is no memory to descend into: records, arrays and
// bindings are refused, and everything else is converted to one Value and handed to the setter.
void FieldValueParser::write_property(void* owner, const FieldInfo& field, const Json& value,
                                      const Site& site) {
    if (!field.set) {
        error(site, field.name + " is read-only");
        return;
    }
    // The callback below may run long after this call returns, so it holds the field description
    // by pointer and the owner by address. Both must outlive resolve_references.
    const FieldInfo* f = &field;
    switch (field.type->kind) {
        case Kind::ObjectRef:
        case Kind::ComponentRef:
            if (!queue_reference(*field.type, value, site, [owner, f](const Value& v) {
                    f->set(owner, v);
                    return true;
                }))
                error(site, "expected a path such as \"/A/B\"" + found(value));
            return;
        case Kind::Record:
        case Kind::Array:
        case Kind::Binding:
            error(site, field.name + " cannot be set from content");
            return;
        default:
            break;
    }
    Value v;
    std::string why;
    if (convert(*field.type, value, &v, &why))
        field.set(owner, v);
    else
        error(site, why);
}

// Handles fields with an address and calls itself through write_record and write_array, so a
// reference inside an array of records takes the same path as one directly on the component.
void FieldValueParser::write(void* address, const ValueType& type, const Json& value,
                             const Site& site) {
    switch (type.kind) {
        case Kind::Record:
            write_record(address, type, value, site);
            return;
        case Kind::Array:
            write_array(address, type, value, site);
            return;
        case Kind::Binding:
            write_binding(*static_cast<OpBinding*>(address), value, site);
            return;
        case Kind::ObjectRef:
        case Kind::ComponentRef: {
            const ValueType* t = &type;
            // No message is collected here: when write_value refuses the object, resolve sees only
            // false and words the error itself.
            auto store = [address, t](const Value& v) {
                return write_value(address, *t, v, nullptr);
            };
            if (!queue_reference(type, value, site, store)) {
                const char* shape = type.kind == Kind::ObjectRef ? "an object path such as \"/A/B\""
                                                                 : "a path such as \"/A/B#Type\"";
                error(site, std::string("expected ") + shape + found(value));
            }
            return;
        }
        default:
            break;
    }
    Value v;
    std::string why;
    // Conversion and storing share `why`, so whichever step fails first supplies the message. A
    // failed conversion skips the write and the field keeps its value.
    if (!convert(type, value, &v, &why) || !write_value(address, type, v, &why)) error(site, why);
}

// Only members present in the JSON are written, the others keep what they hold. An unknown key is
// reported without stopping the remaining keys. Members without an address are refused too, as a
// record has no setter route.
void FieldValueParser::write_record(void* address, const ValueType& type, const Json& value,
                                    const Site& site) {
    if (!value.is_object()) {
        error(site, "expected a " + type.name + " record {...}" + found(value));
        return;
    }
    for (const auto& [key, member] : value.items()) {
        const Site inner{site.origin, site.location + "." + key};
        const FieldInfo* f = type.find_field(key);
        if (!f || !f->address)
            error(inner, type.name + " has no field \"" + key + "\"");
        else
            write(f->address(address), *f->type, member, inner);
    }
}

void FieldValueParser::write_array(void* address, const ValueType& type, const Json& value,
                                   const Site& site) {
    if (!value.is_array()) {
        error(site, "expected an array" + found(value));
        return;
    }
    // Sized once before any element is written: queued references keep
    // pointing at the elements.
    type.resize(address, value.size());
    // A bad element is reported under its own index, such as "on_click[1]", and the elements after
    // it are still written. An empty array resizes to zero and writes nothing.
    for (size_t i = 0; i < value.size(); ++i)
        write(type.at(address, i), *type.element, value[i],
              Site{site.origin, site.location + "[" + std::to_string(i) + "]"});
}

// Checks every key before touching the binding, so one pass can report several problems and a bad
// entry leaves the binding as it was. Only the target waits for the object tree; the operation and
// argument are stored now.
void FieldValueParser::write_binding(OpBinding& binding, const Json& value, const Site& site) {
    if (!value.is_object()) {
        error(site,
              "expected a binding {\"target\": \"/Path#Type\", \"op\": \"Name\", \"arg\": ...}" +
                  found(value));
        return;
    }
    bool ok = true;
    for (const auto& [key, member] : value.items())
        if (key != "target" && key != "op" && key != "arg") {
            error(site, "unknown key \"" + key + "\" in a binding");
            ok = false;
        }
    auto target = value.find("target");
    if (target == value.end() || !target->is_string() ||
        target->get_ref<const std::string&>().empty()) {
        error(site, "a binding needs a \"target\": \"/Path#Type\"");
        ok = false;
    }
    auto op = value.find("op");
    if (op == value.end() || !op->is_string() || op->get_ref<const std::string&>().empty()) {
        error(site, "a binding needs an \"op\" name");
        ok = false;
    }
    OpArg arg;
    // A missing or null "arg" leaves the default OpArg. `why` tells two failures apart: 3000000000
    // is an integer, so read_int32 fills in a range message, while 2.5 never reaches it and gets
    // the general one.
    if (auto a = value.find("arg"); a != value.end() && !a->is_null()) {
        std::string why;
        int32_t n = 0;
        if (a->is_boolean())
            arg = a->get<bool>();
        else if (a->is_string())
            arg = a->get<std::string>();
        else if (a->is_number_integer() && read_int32(*a, &n, &why))
            arg = n;
        else {
            error(site,
                  why.empty() ? "an argument is an int, true/false or a string" + found(*a) : why);
            ok = false;
        }
    }
    if (!ok) return;
    // The target stays null until resolve has found the component and accepted the operation, so a
    // failed binding is left without one. `op` and `arg` must be set before then because resolve
    // checks them against the component.
    binding.target = nullptr;
    binding.op = op->get<std::string>();
    binding.arg = std::move(arg);
    pending_.push_back(PendingRef{site.origin->file,
                                  site.location,
                                  site.origin->base,
                                  target->get<std::string>(),
                                  nullptr,
                                  {},
                                  &binding});
}

// The file and location are copied into the queue because the Site passed in may be a temporary of
// the caller. Only the shape of the value is judged here; whether the path leads anywhere is found
// out in resolve.
bool FieldValueParser::queue_reference(const ValueType& type, const Json& value, const Site& site,
                                       std::function<bool(const Value&)> store) {
    if (is_null_reference(value)) {
        store(std::monostate{});
        return true;
    }
    // Reports nothing itself: false lets each caller word the error for the kind of field it
    // writes.
    if (!value.is_string()) return false;
    pending_.push_back(PendingRef{site.origin->file, site.location, site.origin->base,
                                  value.get<std::string>(), &type, std::move(store), nullptr});
    return true;
}

// Produces a Value without touching the component, which lets the address and setter routes share
// it. `out` is assigned only on success. Kinds that need an address or the finished tree fall
// through to the error at the end.
bool FieldValueParser::convert(const ValueType& type, const Json& v, Value* out, std::string* why) {
    switch (type.kind) {
        case Kind::Bool:
            if (!v.is_boolean()) return fail(why, "expected bool" + found(v));
            return (*out = v.get<bool>(), true);
        case Kind::Int: {
            int32_t n = 0;
            if (!read_int32(v, &n, why)) return false;
            return (*out = n, true);
        }
        case Kind::Float: {
            float f = 0;
            if (!read_float(v, &f, why)) return false;
            return (*out = f, true);
        }
        case Kind::String:
            if (!v.is_string()) return fail(why, "expected string" + found(v));
            return (*out = v.get<std::string>(), true);
        case Kind::Vec2: {
            float x[2];
            if (!read_floats(v, 2, "vec2 [x, y]", x, why)) return false;
            return (*out = glm::vec2(x[0], x[1]), true);
        }
        case Kind::Vec3: {
            float x[3];
            if (!read_floats(v, 3, "vec3 [x, y, z]", x, why)) return false;
            return (*out = glm::vec3(x[0], x[1], x[2]), true);
        }
        case Kind::Color:
            return read_colour(v, out, why);
        case Kind::Enum:
            return read_enum(type, v, out, why);
        case Kind::Asset:
            return read_asset(type, v, out, why);
        default:
            break;
    }
    return fail(why, std::string("a ") + kind_name(type.kind) + " cannot be set from content");
}

// Goes through the queue in the order it was filled, so when one reference field was written
// twice, the later path is stored last. Failed references are dropped along with the resolved
// ones.
void FieldValueParser::resolve_references(const ObjectLookup& lookup) {
    for (const PendingRef& ref : pending_) resolve(ref, lookup);
    pending_.clear();
}

// Splits the path, finds the object, then finishes in one of three ways: stores the object, stores
// a component, or sets a binding's target. Every failure reports one line and leaves before
// storing anything.
void FieldValueParser::resolve(const PendingRef& ref, const ObjectLookup& lookup) {
    auto fail_ref = [&](const std::string& message) {
        report_.error(ref.file, ref.location, message);
    };
    // "/Body/Rim#Wheel" splits into the object path "/Body/Rim" and the type "Wheel". "#Wheel"
    // alone leaves an empty object path and is refused below.
    const size_t hash = ref.path.rfind('#');
    const bool typed = hash != std::string::npos;
    const std::string object_path = typed ? ref.path.substr(0, hash) : ref.path;
    const std::string type_name = typed ? ref.path.substr(hash + 1) : "";
    if (object_path.empty() || object_path[0] != '/')
        return fail_ref(std::string("expected a path from the ") +
                        (ref.base == kSceneRoot ? "scene" : "prefab") +
                        " root, such as \"/A/B\", found \"" + ref.path + "\"");
    GameObject* object = lookup(ref.base, object_path);
    if (!object) return fail_ref("no object at " + object_path);

    // `binding` is tested first because a queued binding has a null `type`.
    if (!ref.binding && ref.type->kind == Kind::ObjectRef) {
        if (typed)
            return fail_ref("an object reference takes no #Type, found \"" + ref.path + "\"");
        if (!ref.store(object)) fail_ref("cannot hold the object " + object_path);
        return;
    }
    const ClassInfo* wanted = ref.binding ? nullptr : &ref.type->ref_class();
    // Without "#Type" a component reference searches for the field's own class. A named type
    // replaces it in the search, but must be that class or derived from it. A binding sets no
    // class of its own, so it has to name one.
    const ClassInfo* type = wanted;
    if (typed) {
        type = TypeRegistry::instance().find(type_name);
        if (!type) return fail_ref("unknown type \"" + type_name + "\"");
        if (wanted && !type->is_a(*wanted))
            return fail_ref("expected a " + wanted->name() + ", and " + type_name + " is not one");
    } else if (ref.binding) {
        return fail_ref("a binding target names its component, as in \"" + ref.path + "#Type\"");
    }
    Component* component = object->get_component(*type);
    if (!component) return fail_ref("no " + type->name() + " on " + object_path);
    if (ref.binding) {
        std::string why;
        // Operation and argument can only be checked now, since the component that must offer them
        // was unknown when the binding was read.
        if (!check_binding(component->class_info(), ref.binding->op, ref.binding->arg, &why))
            return fail_ref(why);
        ref.binding->target = component;
        // Bindings must leave here: their `store` is empty, and calling an empty std::function
        // throws.
        return;
    }
    if (!ref.store(component)) fail_ref("cannot hold the component " + ref.path);
}

}  // namespace engine
