/*
 * Builds a runtime description of a class the first time class_of is called for it. That call runs
 * define, which describes the base first, adds a ClassInfo to the registry and lets the class's
 * own describe fill it through a TypeInfo. From then on the description is only read, by name and
 * through type-erased functions that take the object as a void pointer. A class for which class_of
 * has not yet run cannot be found by name.
 */
#pragma once
// Reflection: every component class (and GameObject) describes its fields,
// properties, operations and static fields once; the scheduler, button
// bindings, the content loader and the QA console find them here by name.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/value_type.h"

namespace engine {

class Component;
// An incomplete type is enough for the declarations here. Code that binds an operation returning a
// Routine needs the full definition.
class Routine;

// The argument of an operation: none, one int, one bool or one string.
using OpArg = std::variant<std::monostate, int32_t, bool, std::string>;

enum class ArgKind { None, Int, Bool, String };
const char* arg_kind_name(ArgKind k);

// invoke casts owner straight to the class that registered the operation, with no pointer
// adjustment. A caller passing a Component pointer therefore relies on the Component part sitting
// at the start of the object.
struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* owner, const OpArg&)> invoke;
};

// Filled in by define and TypeInfo, which reach the private lists as friends; everyone else gets
// read access.
class ClassInfo {
  public:
    ClassInfo(std::string name, std::type_index type, const ClassInfo* base)
        : name_(std::move(name)), type_(type), base_(base) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    const ClassInfo* base() const { return base_; }
    bool is_a(const ClassInfo& other) const;
    // False for abstract classes, for those without a default constructor and for those that are
    // not components; create returns nullptr for them.
    bool can_create() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Component> create() const;

    // Lookups search this class, then its bases.
    const FieldInfo* find_field(const std::string& name) const;
    const OpInfo* find_op(const std::string& name) const;
    const FieldInfo* find_static(const std::string& name) const;

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OpInfo>& ops() const { return ops_; }

  private:
    template <class C>
    friend class TypeInfo;
    friend class TypeRegistry;

    std::string name_;
    std::type_index type_;
    // Null at the root of a hierarchy, which is what ends the lookup loops.
    const ClassInfo* base_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
    // find_op returns pointers into this vector and the scheduler keeps them, so it must not grow
    // once define has finished.
    std::vector<OpInfo> ops_;
    // Kept apart from fields_, so find_field and fields() do not report statics.
    std::vector<FieldInfo> statics_;
};

// Makes a component of class C (defined with Component, which must be complete).
template <class C>
std::unique_ptr<Component> make_component();

// Starts a routine on a component (defined with the routines; declared here so
// operations that are routines can be bound like plain ones).
void start_routine_for_op(Component& owner, Routine routine);

// A builder handed to C::describe. Each call appends one entry and returns the builder, so calls
// can be chained, and entries keep the order of the calls.
template <class C>
class TypeInfo {
  public:
    explicit TypeInfo(ClassInfo& info) : info_(info) {}

    template <class T>
    TypeInfo& field(std::string name, T C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &value_type_of<T>();
        // Turns the member pointer into the address of that member in a given object. Writes
        // through it go directly to memory, so a value whose change must trigger something belongs
        // in property instead.
        f.address = [member](void* o) -> void* { return &(static_cast<C*>(o)->*member); };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    // A value read and written through the class's own functions.
    template <class T, class G, class S>
    TypeInfo& property(std::string name, G getter, S setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &value_type_of<T>();
        f.get = [getter](const void* o) -> Value {
            return to_value(std::invoke(getter, *static_cast<const C*>(o)));
        };
        // With nullptr as the setter, set stays empty, which is how read_only marks its entry.
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            f.set = [setter](void* o, const Value& v) {
                T t{};
                // The value is converted into a temporary T first. If that fails, the setter is
                // not called and the object keeps its old value.
                if (read_as(v, t)) std::invoke(setter, *static_cast<C*>(o), t);
            };
        }
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    template <class T, class G>
    TypeInfo& read_only(std::string name, G getter) {
        return property<T>(std::move(name), getter, nullptr);
    }

    template <class R>
    TypeInfo& op(std::string name, R (C::*method)()) {
        OpInfo o;
        o.name = std::move(name);
        o.arg = ArgKind::None;
        o.invoke = [method](void* p, const OpArg&) { call(method, *static_cast<C*>(p)); };
        info_.ops_.push_back(std::move(o));
        return *this;
    }

    // The argument kind comes from the parameter type with const and reference removed, so a
    // method taking const std::string& registers as String.
    template <class R, class A>
    TypeInfo& op(std::string name, R (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        OpInfo o;
        o.name = std::move(name);
        if constexpr (std::is_same_v<Arg, int32_t>) {
            o.arg = ArgKind::Int;
        } else if constexpr (std::is_same_v<Arg, bool>) {
            o.arg = ArgKind::Bool;
        } else {
            static_assert(std::is_same_v<Arg, std::string>, "arguments are int, bool or string");
            o.arg = ArgKind::String;
        }
        o.invoke = [method](void* p, const OpArg& a) {
            // get_if yields null when the caller passed another kind or nothing. The method then
            // runs with a default argument: 0, false or an empty string.
            const Arg* v = std::get_if<Arg>(&a);
            call(method, *static_cast<C*>(p), v ? *v : Arg{});
        };
        info_.ops_.push_back(std::move(o));
        return *this;
    }

    // An operation without argument run by a callable taking the object: the
    // rows of a table of like operations register this way.
    template <class F>
    requires std::is_invocable_v<F, C&> TypeInfo& op_fn(std::string name, F fn) {
        OpInfo o;
        o.name = std::move(name);
        o.arg = ArgKind::None;
        // call takes fn by value, so every run works on a fresh copy and changes a callable makes
        // to its own state are not kept.
        o.invoke = [fn](void* p, const OpArg&) { call(fn, *static_cast<C*>(p)); };
        info_.ops_.push_back(std::move(o));
        return *this;
    }

    template <class T>
    TypeInfo& static_field(std::string name, T* address) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &value_type_of<T>();
        // The address is stored as is, so the variable must outlive the registry's use of it.
        f.static_address = address;
        info_.statics_.push_back(std::move(f));
        return *this;
    }

  private:
    template <class M, class... Args>
    static void call(M method, C& c, Args&&... args) {
        // Calling a coroutine method only produces a Routine, so the result is passed on to be
        // started on the same object. Any other return value is dropped.
        if constexpr (std::is_same_v<std::invoke_result_t<M, C&, Args...>, Routine>) {
            start_routine_for_op(c, std::invoke(method, c, std::forward<Args>(args)...));
        } else {
            std::invoke(method, c, std::forward<Args>(args)...);
        }
    }

    // Reduces a getter's result to something Value can hold: enums become int32_t, references are
    // unwrapped, and pointers to assets or components become pointers to their base class. The
    // upcast happens here because the exact type is no longer known afterwards.
    template <class T>
    static Value to_value(const T& t) {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<int32_t>(t);
        } else if constexpr (detail::IsRef<T>::value) {
            return t.get();
        } else if constexpr (std::is_pointer_v<T>) {
            using P = std::remove_cv_t<std::remove_pointer_t<T>>;
            if constexpr (std::is_base_of_v<Asset, P>) {
                return static_cast<Asset*>(const_cast<P*>(t));
            } else if constexpr (std::is_base_of_v<Component, P>) {
                return static_cast<Component*>(const_cast<P*>(t));
            } else {
                return const_cast<P*>(t);
            }
        } else {
            return t;
        }
    }

    template <class T>
    static bool read_as(const Value& v, T& out) {
        // Required by write_value, but the message is dropped; callers see only success or
        // failure.
        std::string why;
        return write_value(&out, value_type_of<T>(), v, &why);
    }

    ClassInfo& info_;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();

    const ClassInfo* find(const std::string& name) const;
    const ClassInfo* find(std::type_index type) const;
    std::vector<const ClassInfo*> all() const;

    template <class C>
    const ClassInfo& define();

  private:
    ClassInfo& add(std::string name, std::type_index type, const ClassInfo* base);

    std::map<std::string, std::unique_ptr<ClassInfo>> by_name_;
    // Does not own its entries: each pointer leads into by_name_ or shadowed_.
    std::map<std::type_index, ClassInfo*> by_type_;
    // Owns classes whose name was already taken. class_of holds references to them, so they must
    // live as long as the registry.
    std::vector<std::unique_ptr<ClassInfo>> shadowed_;
};

// A class that merely inherits a describe taking TypeInfo of its base does not match, since the
// two TypeInfo types are unrelated. The base's members are thus not added twice; lookups reach
// them through base_. An inaccessible describe does not match either, and the class is then
// registered without members.
template <class C>
concept Describable = requires(TypeInfo<C>& t) {
    C::describe(t);
};

template <class C>
const ClassInfo& class_of() {
    // The static makes define run once per class, on first use. C::describe must not call
    // class_of<C>() itself, as that would re-enter this initialization.
    static const ClassInfo& info = TypeRegistry::instance().define<C>();
    return info;
}

template <class C>
const ClassInfo& TypeRegistry::define() {
    const ClassInfo* base = nullptr;
    // The base goes through class_of, so it is complete before the derived class points to it. A
    // void Base marks the root.
    if constexpr (!std::is_void_v<typename C::Base>) base = &class_of<typename C::Base>();
    // kTypeName is inherited, so a class without its own ENGINE_COMPONENT line would register
    // under its base's name and clash with it.
    ClassInfo& info = add(C::kTypeName, typeid(C), base);
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C> &&
                  std::is_base_of_v<Component, C>) {
        info.factory_ = [] { return make_component<C>(); };
    }
    if constexpr (Describable<C>) {
        TypeInfo<C> t(info);
        C::describe(t);
    }
    return info;
}

}  // namespace engine

// Inside a component class: names it for reflection and links it to its base.
#define ENGINE_COMPONENT(C, B)                               \
  public:                                                    \
    using Base = B;                                          \
    static constexpr const char* kTypeName = #C;             \
    const ::engine::ClassInfo& class_info() const override { \
        return ::engine::class_of<C>();                      \
    }
