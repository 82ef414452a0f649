/*
 * Moves values between a Value and the raw memory of a reflected field, as the field's ValueType
 * directs. read_value copies a field out; write_value checks the Value against the kind, then
 * stores it or gives the reason for refusing. Both cast the address without a check, so it must
 * belong to an object of the very type the description was made for. Enums and assets go through
 * the description's function pointers, because their concrete C++ type is not known here.
 */
#include "engine/core/value_type.h"

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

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
    // With no default above, a compiler can warn about a kind that lacks a name; only a number
    // outside the enum gets here.
    return "?";
}

// Exact match, first one wins. The result points into `fields`, so it dangles once that vector
// grows or goes away.
const FieldInfo* ValueType::find_field(const std::string& field_name) const {
    for (const FieldInfo& f : fields)
        if (f.name == field_name) return &f;
    return nullptr;
}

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
            // An enum reads as its number, not its name; write_value takes either back.
            return static_cast<int32_t>(t.get_enum(p));
        case Kind::ObjectRef:
            return static_cast<GameObject*>(static_cast<const Ref<GameObject>*>(p)->get());
        case Kind::ComponentRef:
            return static_cast<const Ref<Component>*>(p)->get();
        case Kind::Asset:
            return t.get_asset(p);
        // No single Value can hold these, so the caller gets null and has to go through the fields
        // or elements instead.
        case Kind::Record:
        case Kind::Array:
        case Kind::Binding:
            return std::monostate{};
    }
    return std::monostate{};
}

namespace {

// Returns false so that a caller can refuse and explain in one expression; `why` may be null when
// nobody wants the reason.
bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// Stores only when v holds exactly T: get_if never converts, so an int is refused for a bool. On a
// mismatch the field is untouched.
template <class T>
bool write_as(void* p, const Value& v) {
    if (const T* x = std::get_if<T>(&v)) {
        *static_cast<T*>(p) = *x;
        return true;
    }
    return false;
}

}  // namespace

// Each refusal comes before any store, so a false result leaves the field as it was. `why` is
// written only on failure.
bool write_value(void* p, const ValueType& t, const Value& v, std::string* why) {
    const std::string wrong = std::string("expected a ") + kind_name(t.kind);
    switch (t.kind) {
        case Kind::Bool:
            return write_as<bool>(p, v) || fail(why, wrong);
        case Kind::Int:
            return write_as<int32_t>(p, v) || fail(why, wrong);
        case Kind::Float:
            // A whole number is welcome in a float field: 3 is stored as 3.0f. Beyond 2^24 the
            // float may round, as 16777217 becomes 16777216.
            if (const int32_t* i = std::get_if<int32_t>(&v)) {
                *static_cast<float*>(p) = static_cast<float>(*i);
                return true;
            }
            return write_as<float>(p, v) || fail(why, wrong);
        case Kind::String:
            return write_as<std::string>(p, v) || fail(why, wrong);
        case Kind::Vec2:
            return write_as<glm::vec2>(p, v) || fail(why, wrong);
        case Kind::Vec3:
            return write_as<glm::vec3>(p, v) || fail(why, wrong);
        case Kind::Color:
            return write_as<Color>(p, v) || fail(why, wrong);
        case Kind::Enum:
            if (const int32_t* i = std::get_if<int32_t>(&v)) {
                t.set_enum(p, *i);
                return true;
            }
            // Text is looked up by exact name, so an enum without listed names accepts numbers
            // only.
            if (const std::string* s = std::get_if<std::string>(&v)) {
                for (const auto& [name, value] : t.enum_values)
                    if (name == *s) {
                        t.set_enum(p, value);
                        return true;
                    }
                return fail(why, "no enum value named \"" + *s + "\"");
            }
            return fail(why, wrong);
        case Kind::ObjectRef: {
            auto* ref = static_cast<Ref<GameObject>*>(p);
            if (std::holds_alternative<std::monostate>(v)) return (*ref = nullptr, true);
            // A null GameObject* is accepted here and clears the reference, just as null does.
            if (GameObject* const* o = std::get_if<GameObject*>(&v)) return (*ref = *o, true);
            // A component stands for the object it sits on; a null one falls through to the
            // refusal.
            if (Component* const* c = std::get_if<Component*>(&v); c && *c)
                return (*ref = &(*c)->game_object(), true);
            return fail(why, wrong);
        }
        case Kind::ComponentRef: {
            auto* ref = static_cast<Ref<Component>*>(p);
            if (std::holds_alternative<std::monostate>(v)) return (*ref = nullptr, true);
            Component* c = nullptr;
            // Either a component or an object will do; for an object, its component of the wanted
            // class is looked up. c stays null if nothing suitable turns up.
            if (Component* const* x = std::get_if<Component*>(&v)) c = *x;
            if (GameObject* const* o = std::get_if<GameObject*>(&v); o && *o)
                c = (*o)->get_component(t.ref_class());
            if (!c) return fail(why, "expected a " + t.ref_class().name() + " component");
            // The field is written as a Ref<Component> whatever class it was declared with, so the
            // compiler cannot catch a wrong class; this test does.
            if (!c->class_info().is_a(t.ref_class()))
                return fail(why, "expected a " + t.ref_class().name() + ", found a " +
                                     c->class_info().name());
            *ref = c;
            return true;
        }
        case Kind::Asset: {
            if (std::holds_alternative<std::monostate>(v)) return (t.set_asset(p, nullptr), true);
            Asset* const* a = std::get_if<Asset*>(&v);
            // asset_fits must pass before set_asset, which casts to the concrete asset class
            // without checking.
            if (!a || !*a || !t.asset_fits(*a)) return fail(why, "expected a " + t.name + " asset");
            t.set_asset(p, *a);
            return true;
        }
        case Kind::Record:
        case Kind::Array:
        case Kind::Binding:
            return fail(why, std::string("a ") + kind_name(t.kind) + " is set element by element");
    }
    // Reached only for a kind outside the enum, where the reason reads "expected a ?".
    return fail(why, wrong);
}

}  // namespace engine
