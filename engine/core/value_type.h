#pragma once
// Descriptions of the kinds of value a reflected field may hold, and the
// value_type_of<T>() table that maps a C++ type to its description.

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {

class ClassInfo;
struct ValueType;
struct OpBinding;

enum class Kind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,
    ObjectRef,
    ComponentRef,
    Asset,
    Record,
    Array,
    Binding
};

const char* kind_name(Kind k);

// A field of a class or a record. Plain fields have an address; properties
// (engine values with side effects, such as `enabled`) have a getter and setter.
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void* owner)> address;           // plain fields
    std::function<Value(const void* owner)> get;         // properties
    std::function<void(void* owner, const Value&)> set;  // properties; empty when read-only
    void* static_address = nullptr;                      // static fields

    bool is_property() const { return !address && !static_address; }
};

struct ValueType {
    Kind kind;
    std::string name;
    // Enum: names of values (may be empty: plain numbers then).
    std::vector<std::pair<std::string, int>> enum_values;
    int (*get_enum)(const void*) = nullptr;
    void (*set_enum)(void*, int) = nullptr;
    // ComponentRef: the class the reference must point at.
    const ClassInfo& (*ref_class)() = nullptr;
    // Asset: `name` is the asset kind.
    Asset* (*get_asset)(const void*) = nullptr;
    void (*set_asset)(void*, Asset*) = nullptr;
    bool (*asset_fits)(const Asset*) = nullptr;
    // Record.
    std::vector<FieldInfo> fields;
    // Array.
    const ValueType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;

    const FieldInfo* find_field(const std::string& field_name) const;
};

// The value a field of `type` stores for `v`, by the one set of rules that
// both content and the console's `set` are held to: an int fills a float; an
// enum takes one of its names, or a number that names one of its values;
// colour channels go from 0 to 1; an asset is found by its name ("" is none);
// an object reference takes an object, or a component's object; a component
// reference takes a component of its class, or an object's component of that
// class. Null fills any reference, and a null pointer of any kind comes back
// as plain null. Nullopt (with the reason) for anything else.
std::optional<Value> fit_value(const ValueType& type, const Value& v, std::string* why);

// Reads the value at `address` (scalars and references only).
Value read_value(const void* address, const ValueType& type);
// Writes a value fitted by fit_value; false (with the reason) when it does
// not fit the field.
bool write_value(void* address, const ValueType& type, const Value& v, std::string* why);

template <class R>
class RecordInfo;

template <class C>
const ClassInfo& class_of();

template <class T>
const ValueType& value_type_of();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
concept Record = requires(RecordInfo<T>& r) {
    T::describe(r);
};

template <class T>
ValueType make_value_type();

}  // namespace detail

template <class R>
class RecordInfo {
  public:
    explicit RecordInfo(ValueType& type) : type_(type) {}
    template <class T>
    RecordInfo& field(std::string name, T R::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &value_type_of<T>();
        f.address = [member](void* o) -> void* { return &(static_cast<R*>(o)->*member); };
        type_.fields.push_back(std::move(f));
        return *this;
    }

  private:
    ValueType& type_;
};

template <class T>
const ValueType& value_type_of() {
    static const ValueType type = detail::make_value_type<T>();
    return type;
}

// Names for an enum's values; optional (without them an enum reads as a number).
template <class E>
struct EnumNames {
    static std::vector<std::pair<std::string, int>> values() { return {}; }
};

namespace detail {

template <class T>
ValueType make_value_type() {
    static_assert(!std::is_same_v<T, std::vector<bool>>,
                  "std::vector<bool> has no addressable elements; use std::vector<int>");
    ValueType t{};
    if constexpr (std::is_same_v<T, bool>) {
        t.kind = Kind::Bool, t.name = "bool";
    } else if constexpr (std::is_same_v<T, OpBinding>) {
        t.kind = Kind::Binding, t.name = "binding";
    } else if constexpr (std::is_same_v<T, int32_t>) {
        t.kind = Kind::Int, t.name = "int";
    } else if constexpr (std::is_same_v<T, float>) {
        t.kind = Kind::Float, t.name = "float";
    } else if constexpr (std::is_same_v<T, std::string>) {
        t.kind = Kind::String, t.name = "string";
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        t.kind = Kind::Vec2, t.name = "vec2";
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        t.kind = Kind::Vec3, t.name = "vec3";
    } else if constexpr (std::is_same_v<T, Color>) {
        t.kind = Kind::Color, t.name = "colour";
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) <= sizeof(int));
        t.kind = Kind::Enum, t.name = "enum";
        t.enum_values = EnumNames<T>::values();
        t.get_enum = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
        t.set_enum = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) {
            t.kind = Kind::ObjectRef, t.name = "GameObject";
        } else {
            t.kind = Kind::ComponentRef, t.name = "component";
            t.ref_class = []() -> const ClassInfo& { return class_of<Target>(); };
        }
    } else if constexpr (std::is_pointer_v<T> &&
                         std::is_base_of_v<Asset, std::remove_pointer_t<T>>) {
        using A = std::remove_pointer_t<T>;
        t.kind = Kind::Asset, t.name = A::kAssetKind;
        t.get_asset = [](const void* p) -> Asset* { return *static_cast<A* const*>(p); };
        t.set_asset = [](void* p, Asset* a) { *static_cast<A**>(p) = static_cast<A*>(a); };
        t.asset_fits = [](const Asset* a) { return dynamic_cast<const A*>(a) != nullptr; };
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        t.kind = Kind::Array, t.name = "array";
        t.element = &value_type_of<E>();
        t.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        t.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
        t.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    } else if constexpr (Record<T>) {
        t.kind = Kind::Record, t.name = T::kTypeName;
        RecordInfo<T> info(t);
        T::describe(info);
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a reflected field");
    }
    return t;
}

}  // namespace detail

}  // namespace engine
