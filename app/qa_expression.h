#pragma once
// Evaluates the console's expressions against the running world, through the
// reflection only: `<Type>`, `<Type>@<path>`, `<Type>::<static>`, registered
// fields and properties, `[i]`, `.length`, `.component[Type]`, `.child[i]`,
// and the roots registered by name (`time.scale`, `obj(...)`, `pref.int(...)`;
// later packages add theirs with one add_root call each).
//
// A name the registry does not know is a ScriptError. A step that finds
// nothing at run time (no live component, no object at a path, an index out of
// range, a null reference followed further) gives null with the reason, so
// `until` can wait for it and `expect` can report it.

#include <functional>
#include <map>
#include <string>

#include "app/qa_parser.h"
#include "engine/core/value_type.h"

namespace engine {
class World;
}

namespace cargame {

// What an expression denotes: its value, its registered type when known, and
// how to set it when it can be set.
struct Evaluated {
    engine::Value value;  // null pointers read as null
    const engine::ValueType* type = nullptr;
    // Arrays, records and bindings: their storage (value is null then).
    void* storage = nullptr;
    // Writes a value converted to `type`; throws ScriptError when it does not fit.
    // Empty when the place is read-only.
    std::function<void(const engine::Value&)> assign;
    // Why the value is null, when a step found nothing.
    std::string null_reason;

    bool is_null() const { return !storage && std::holds_alternative<std::monostate>(value); }
    static Evaluated of(engine::Value v) {
        Evaluated e;
        e.value = std::move(v);
        return e;
    }
    static Evaluated null(std::string reason) {
        Evaluated e;
        e.null_reason = std::move(reason);
        return e;
    }
};

// The value as the console prints it: `12`, `"text"`, `[1, 2, 3]`, `/Canvas/Panel`,
// array elements in brackets, `null (no object at /A)`.
std::string describe(const Evaluated& e);

// The value converted to what a field of `type` holds (ints to floats, enum
// names to numbers, a game object to its component of the referenced class);
// throws ScriptError with the reason when it does not fit.
engine::Value convert_for(const engine::ValueType& type, const engine::Value& value);

enum class RootArgument { None, Required };

class ExpressionEvaluator {
  public:
    // Gets the text between the parentheses (empty for roots without one).
    using RootHandler = std::function<Evaluated(const std::string& argument)>;

    explicit ExpressionEvaluator(engine::World& world) : world_(world) {}

    // `name` may be dotted ("time.scale", "pref.int"); the longest registered
    // name that starts an expression wins over class names.
    void add_root(std::string name, RootHandler handler,
                  RootArgument argument = RootArgument::None);
    bool has_root(const std::string& name) const { return roots_.contains(name); }

    Evaluated evaluate(const Expression& e) const;
    Evaluated evaluate(const Operand& o) const;

  private:
    struct Root {
        RootHandler handler;
        RootArgument argument;
    };

    Evaluated evaluate_head(const Expression& e, size_t& next) const;
    Evaluated evaluate_type(const Expression& e, size_t& next) const;
    Evaluated member(const Evaluated& at, const Expression& e, size_t& next) const;
    Evaluated index(const Evaluated& at, const ExpressionStep& step,
                    const std::string& prefix) const;

    engine::World& world_;
    std::map<std::string, Root> roots_;
};

}  // namespace cargame
