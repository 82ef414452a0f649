/*
 * Moves values between reflected fields, known only by an untyped address and a ValueType, and the
 * Value variant. Reading casts the address by the type's kind. Writing first passes the value
 * through fit_value, which hands it to a rule for that kind and gets back either the exact
 * alternative the field stores or a refusal with a reason. Only a fitted value reaches memory, so
 * a refused write leaves the field as it was.
 */
#include "engine/core/value_type.h"

#include <cmath>
#include <cstring>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

// These words end up in the refusal messages built by fit_kind and fit_value. The return after the
// switch serves a number outside the enum.
const char* kind_name(Kind k) {
    switch (k) {
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "string";
        case Kind::Vec2:
            return "vec2";
        case Kind::Vec3:
            return "vec3";
        case Kind::Color:
            return "colour";
        case Kind::Enum:
            return "enum";
        case Kind::ObjectRef:
            return "object reference";
        case Kind::ComponentRef:
            return "component reference";
        case Kind::Asset:
            return "asset";
        case Kind::Record:
            return "record";
        case Kind::Array:
            return "array";
        case Kind::Binding:
            return "operation binding";
    }
    return "?";
}

// The match is exact, case included, and the first one wins. The pointer leads into `fields`, so
// it holds only while that vector is left unchanged.
const FieldInfo* ValueType::find_field(const std::string& field_name) const {
    for (const FieldInfo& f : fields)
        if (f.name == field_name) return &f;
    return nullptr;
}

// The casts are unchecked: `p` must point at an object of the very C++ type that `t` describes.
Value read_value(const void* p, const ValueType& t) {
    switch (t.kind) {
        case Kind::Bool:
            return *static_cast<const bool*>(p);
        case Kind::Int:
            return *static_cast<const int32_t*>(p);
        case Kind::Float:
            return *static_cast<const float*>(p);
        case Kind::String:
            return *static_cast<const std::string*>(p);
        case Kind::Vec2:
            return *static_cast<const glm::vec2*>(p);
        case Kind::Vec3:
            return *static_cast<const glm::vec3*>(p);
        case Kind::Color:
            return *static_cast<const Color*>(p);
        case Kind::Enum:
            // An enum comes out as its number, not its name; fit_enum takes that number back.
            return static_cast<int32_t>(t.get_enum(p));
        case Kind::ObjectRef:
            return static_cast<GameObject*>(static_cast<const Ref<GameObject>*>(p)->get());
        case Kind::ComponentRef:
            return static_cast<const Ref<Component>*>(p)->get();
        case Kind::Asset:
            return t.get_asset(p);
        case Kind::Record:
        case Kind::Array:
        case Kind::Binding:
            // These have no single value to hand out, so they read as null.
            return std::monostate{};
    }
    return std::monostate{};
}

namespace {

std::string enum_names(const ValueType& t) {
    std::string list;
    for (const auto& [name, value] : t.enum_values) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// Goes by the first letter alone, which suits the kind names: "an int", "a bool".
std::string a_or_an(const char* word) {
    return std::string(std::strchr("aeiou", word[0]) ? "an " : "a ") + word;
}

// Lets a rule refuse in one return statement, whether or not the caller asked for the reason.
std::optional<Value> no_fit(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
}

// Accepts a name or a number and gives the number in both cases, as set_enum expects.
std::optional<Value> fit_enum(const ValueType& t, const Value& v, std::string* why) {
    if (const std::string* s = std::get_if<std::string>(&v)) {
        for (const auto& [name, value] : t.enum_values)
            if (name == *s) return static_cast<int32_t>(value);
        if (t.enum_values.empty())
            return no_fit(why, "unknown enum value \"" + *s + "\" (this enum takes numbers)");
        return no_fit(why, "unknown enum value \"" + *s + "\" (one of: " + enum_names(t) + ")");
    }
    const int32_t* n = std::get_if<int32_t>(&v);
    if (!n) return no_fit(why, "expected an enum value, a name or a number");
    // An enum without listed names starts out as accepted, so any number passes. With Idle = 0 and
    // Run = 1 listed, 1 passes and 2 is refused.
    bool named = t.enum_values.empty();
    for (const auto& [name, value] : t.enum_values) named = named || value == *n;
    if (!named)
        return no_fit(why,
                      std::to_string(*n) + " is not a value of this enum (" + enum_names(t) + ")");
    return *n;
}

std::optional<Value> fit_colour(const Value& v, std::string* why) {
    const Color* c = std::get_if<Color>(&v);
    // Refusing without a reason leaves the wording to fit_value, which then reports the mismatch
    // of kinds.
    if (!c) return std::nullopt;
    for (float channel : {c->r, c->g, c->b, c->a})
        if (!(channel >= 0.0f && channel <= 1.0f))
            return no_fit(why, "colour channels go from 0 to 1, found " + value_to_string(channel));
    return *c;
}

std::optional<Value> fit_asset(const ValueType& t, const Value& v, std::string* why) {
    Asset* asset = nullptr;
    if (Asset* const* a = std::get_if<Asset*>(&v)) asset = *a;
    if (const std::string* name = std::get_if<std::string>(&v)) {
        // An empty Value inside the optional means "fits, as null"; nullopt would mean "does not
        // fit".
        if (name->empty()) return Value{};
        AssetLibrary& library = AssetLibrary::instance();
        asset = library.find(t.name, *name);
        // Its loader has said why the file is unusable; the field goes without it.
        if (!asset && library.unreadable(t.name, *name)) return Value{};
        if (!asset) return no_fit(why, "unknown " + t.name + " \"" + *name + "\"");
        // The library looks up by kind name, which does not prove the C++ class, and set_asset
        // later casts without a check.
        if (!t.asset_fits(asset))
            return no_fit(
                why, "the " + t.name + " \"" + *name + "\" is not of the class this field holds");
    }
    // Still null here means the value was neither text nor an asset pointer, as fit_kind has
    // already dealt with null pointers.
    if (!asset) return std::nullopt;
    if (!t.asset_fits(asset)) return no_fit(why, asset->name() + " is not a " + t.name);
    return asset;
}

std::optional<Value> fit_component(const ValueType& t, const Value& v, std::string* why) {
    const ClassInfo& wanted = t.ref_class();
    Component* c = nullptr;
    if (GameObject* const* o = std::get_if<GameObject*>(&v); o && *o) {
        // Given an object, the reference takes that object's component of the wanted class, so
        // content can name the object alone.
        c = (*o)->get_component(wanted);
        if (!c) return no_fit(why, (*o)->path() + " has no " + wanted.name());
    } else if (Component* const* x = std::get_if<Component*>(&v); x && *x) {
        c = *x;
        if (!c->class_info().is_a(wanted))
            return no_fit(why, "expected a " + wanted.name() + ", not a " + c->class_info().name());
    }
    if (!c) return std::nullopt;
    return c;
}

// Null of any pointer kind is null.
bool is_null(const Value& v) {
    // An empty string is not null here; fit_asset gives it that meaning for assets only.
    if (std::holds_alternative<std::monostate>(v)) return true;
    if (GameObject* const* o = std::get_if<GameObject*>(&v)) return !*o;
    if (Component* const* c = std::get_if<Component*>(&v)) return !*c;
    if (Asset* const* a = std::get_if<Asset*>(&v)) return !*a;
    return false;
}

// Converts nothing: the number 1 does not fit a bool, nor the text "12" an int.
template <class T>
std::optional<Value> exactly(const Value& v) {
    if (const T* x = std::get_if<T>(&v)) return *x;
    return std::nullopt;
}

std::optional<Value> fit_kind(const ValueType& t, const Value& v, std::string* why) {
    switch (t.kind) {
        case Kind::Bool:
            return exactly<bool>(v);
        case Kind::Int:
            return exactly<int32_t>(v);
        case Kind::Float:
            // Widening goes one way: 3 fills a float as 3.0, but 3.0 does not fit an int. Beyond
            // 2^24 a float cannot hold each int, so 16777217 becomes 16777216.
            if (const int32_t* i = std::get_if<int32_t>(&v)) return static_cast<float>(*i);
            return exactly<float>(v);
        case Kind::String:
            return exactly<std::string>(v);
        case Kind::Vec2:
            return exactly<glm::vec2>(v);
        case Kind::Vec3:
            return exactly<glm::vec3>(v);
        case Kind::Color:
            return fit_colour(v, why);
        case Kind::Enum:
            return fit_enum(t, v, why);
        case Kind::ObjectRef:
            // Has to come first, because the next step dereferences the component pointer to reach
            // its object.
            if (is_null(v)) return Value{};
            if (Component* const* c = std::get_if<Component*>(&v))
                return static_cast<GameObject*>(&(*c)->game_object());
            return exactly<GameObject*>(v);
        case Kind::ComponentRef:
            if (is_null(v)) return Value{};
            return fit_component(t, v, why);
        case Kind::Asset:
            if (is_null(v)) return Value{};
            return fit_asset(t, v, why);
        case Kind::Record:
        case Kind::Array:
        case Kind::Binding:
            return no_fit(why,
                          std::string("a ") + kind_name(t.kind) + " is set element by element");
    }
    return std::nullopt;
}

// std::get throws if the variant holds another alternative, so T must be the one fit_kind yields
// for the field's kind.
template <class T>
void store(void* p, const Value& v) {
    *static_cast<T*>(p) = std::get<T>(v);
}

}  // namespace

std::optional<Value> fit_value(const ValueType& t, const Value& v, std::string* why) {
    std::string reason;
    std::optional<Value> out = fit_kind(t, v, &reason);
    // A rule that gave its own reason keeps it; the others get the general one. Text "12" for an
    // int field reads: an int cannot hold "12" (a text).
    if (!out && reason.empty())
        reason = a_or_an(kind_name(t.kind)) + " cannot hold " + value_to_string(v) + " (" +
                 a_or_an(value_kind_name(v)) + ")";
    if (!out && why) *why = std::move(reason);
    return out;
}

bool write_value(void* p, const ValueType& t, const Value& v, std::string* why) {
    // Fitting comes before the switch, so each case below can rely on the alternative it takes
    // out.
    const std::optional<Value> fitted = fit_value(t, v, why);
    if (!fitted) return false;
    switch (t.kind) {
        case Kind::Bool:
            store<bool>(p, *fitted);
            break;
        case Kind::Int:
            store<int32_t>(p, *fitted);
            break;
        case Kind::Float:
            store<float>(p, *fitted);
            break;
        case Kind::String:
            store<std::string>(p, *fitted);
            break;
        case Kind::Vec2:
            store<glm::vec2>(p, *fitted);
            break;
        case Kind::Vec3:
            store<glm::vec3>(p, *fitted);
            break;
        case Kind::Color:
            store<Color>(p, *fitted);
            break;
        case Kind::Enum:
            // Goes through the type's own function, because an enum may be narrower than an int
            // and must be written at its real width.
            t.set_enum(p, std::get<int32_t>(*fitted));
            break;
        case Kind::ObjectRef: {
            // A fitted null is the empty alternative rather than a null GameObject*, so get_if
            // finds nothing and the reference is cleared. The component and asset cases work
            // alike.
            GameObject* const* o = std::get_if<GameObject*>(&*fitted);
            *static_cast<Ref<GameObject>*>(p) = o ? *o : nullptr;
            break;
        }
        case Kind::ComponentRef: {
            Component* const* c = std::get_if<Component*>(&*fitted);
            *static_cast<Ref<Component>*>(p) = c ? *c : nullptr;
            break;
        }
        case Kind::Asset: {
            Asset* const* a = std::get_if<Asset*>(&*fitted);
            t.set_asset(p, a ? *a : nullptr);
            break;
        }
        // fit_kind refuses these kinds, so control does not get here with one; the cases keep the
        // switch complete.
        case Kind::Record:
        case Kind::Array:
        case Kind::Binding:
            break;
    }
    return true;
}

}  // namespace engine
