/*
 * Turns a parsed expression into an Evaluated: a plain value or, for arrays, records and bindings,
 * the address of the storage with its type. evaluate lets evaluate_head consume the leading steps,
 * through a registered root or a class name, then walks the rest with member and index, which take
 * the result so far and return the next. A null on the way ends the walk with a reason, while a
 * mistake in the script throws ScriptError. Results read from writable fields carry an `assign`
 * function, which converts the new value through convert_for. describe prints either form.
 */
#include "app/qa_expression.h"

#include <charconv>
#include <typeindex>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/op_binding.h"
#include "engine/core/world.h"

namespace cargame {

namespace {

using engine::Kind;
using engine::Value;
using Step = ExpressionStep;

constexpr size_t kMaxPrintedElements = 64;

std::string step_text(const Step& s) {
    switch (s.kind) {
        case Step::Kind::Name:
            return "." + s.text;
        case Step::Kind::At:
            return "@" + s.text;
        case Step::Kind::Static:
            return "::" + s.text;
        case Step::Kind::Call:
            return "(" + s.text + ")";
        case Step::Kind::Index:
            return "[" + s.text + "]";
    }
    return s.text;
}

// The expression as written up to (not including) step `end`.
std::string prefix_text(const Expression& e, size_t end) {
    // For the steps Car, wheels, [2] and `end` 2 this gives `Car.wheels`; the first step is
    // written bare, since step_text would put a dot before it.
    std::string out;
    for (size_t i = 0; i < end && i < e.steps.size(); ++i)
        out += i == 0 ? e.steps[i].text : step_text(e.steps[i]);
    return out;
}

// Null pointers of every kind read as plain null.
Value normalised(Value v) {
    // member dereferences object, component and asset pointers without a check, so a null one has
    // to become monostate before it gets there.
    if (const auto* o = std::get_if<engine::GameObject*>(&v); o && !*o) return std::monostate{};
    if (const auto* c = std::get_if<engine::Component*>(&v); c && !*c) return std::monostate{};
    if (const auto* a = std::get_if<engine::Asset*>(&v); a && !*a) return std::monostate{};
    return v;
}

bool is_aggregate(const engine::ValueType& t) {
    return t.kind == Kind::Array || t.kind == Kind::Record || t.kind == Kind::Binding;
}

// The result refers to live storage and does not own it. `assign` keeps the address and a
// reference to the type, so both must still be valid when it is called: use it before anything
// runs that could move or free the owner.
Evaluated from_storage(void* address, const engine::ValueType& type, const std::string& where) {
    Evaluated e;
    e.type = &type;
    if (is_aggregate(type)) {
        e.storage = address;
        return e;
    }
    e.value = normalised(engine::read_value(address, type));
    e.assign = [address, &type, where](const Value& v) {
        std::string why;
        if (!engine::write_value(address, type, convert_for(type, v), &why))
            throw ScriptError("cannot set " + where + ": " + why);
    };
    return e;
}

// Tries the ways to reach a field in order: a static address, which needs no owner, then an
// address inside the owner, then the getter. On the getter path a field without `set` leaves
// `assign` empty, which makes it read-only.
Evaluated from_field(const engine::FieldInfo& f, void* owner, const std::string& where) {
    if (f.static_address) return from_storage(f.static_address, *f.type, where);
    if (f.address) return from_storage(f.address(owner), *f.type, where);
    Evaluated e;
    e.type = f.type;
    e.value = normalised(f.get(owner));
    if (f.set) {
        e.assign = [&f, owner](const Value& v) { f.set(owner, convert_for(*f.type, v)); };
    }
    return e;
}

size_t parse_index(const std::string& text, const std::string& where) {
    size_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be digits. from_chars takes no sign or leading blank here, so `-1` fails
    // at once, `3x` stops before the x, and a number too large for size_t sets ec.
    if (ec != std::errc() || end != text.data() + text.size())
        throw ScriptError("the index of " + where + " must be a whole number from 0 up, not " +
                          quoted(text));
    return n;
}

const engine::ClassInfo& class_named(const std::string& name) {
    const engine::ClassInfo* cls = engine::TypeRegistry::instance().find(name);
    if (!cls) throw ScriptError("unknown name " + quoted(name) + ": no root or class of that name");
    return *cls;
}

// The registered class of an asset, found through its dynamic type.
const engine::ClassInfo* class_of_asset(const engine::Asset& a) {
    return engine::TypeRegistry::instance().find(std::type_index(typeid(a)));
}

std::string element_text(void* address, const engine::ValueType& type) {
    // Nested aggregates go back through describe, so an array of records prints as `[{...},
    // {...}]` and the kMaxPrintedElements limit applies to each array on its own.
    if (is_aggregate(type)) {
        Evaluated e;
        e.type = &type;
        e.storage = address;
        return describe(e);
    }
    return engine::value_to_string(engine::read_value(address, type));
}

std::string binding_text(const engine::OpBinding& b) {
    std::string arg;
    // At most one of these matches, as the argument holds one type at a time. With the int 3 the
    // text ends in ` 3`; with no match it ends after the operation.
    if (const auto* i = std::get_if<int32_t>(&b.arg)) arg = std::to_string(*i);
    if (const auto* f = std::get_if<bool>(&b.arg)) arg = *f ? "true" : "false";
    if (const auto* s = std::get_if<std::string>(&b.arg)) arg = quoted(*s);
    return engine::value_to_string(b.target.get()) + "." + b.op + (arg.empty() ? "" : " " + arg);
}

}  // namespace

std::string describe(const Evaluated& e) {
    if (!e.storage) {
        if (e.is_null() && !e.null_reason.empty()) return "null (" + e.null_reason + ")";
        return engine::value_to_string(e.value);
    }
    // The type is dereferenced unchecked from here on: whoever sets `storage` must set `type` too.
    const engine::ValueType& t = *e.type;
    if (t.kind == Kind::Binding)
        return binding_text(*static_cast<const engine::OpBinding*>(e.storage));
    std::string out;
    if (t.kind == Kind::Array) {
        const size_t n = t.size(e.storage);
        // An array of 70 prints its first 64 elements and then `, ... (70 in all)`.
        for (size_t i = 0; i < n && i < kMaxPrintedElements; ++i)
            out += (i ? ", " : "") + element_text(t.at(e.storage, i), *t.element);
        if (n > kMaxPrintedElements) out += ", ... (" + std::to_string(n) + " in all)";
        return "[" + out + "]";
    }
    for (const engine::FieldInfo& f : t.fields)
        out +=
            (out.empty() ? "" : ", ") + f.name + ": " + element_text(f.address(e.storage), *f.type);
    return "{" + out + "}";
}

// Both kinds of `assign` pass through here, so fit_value decides in one place what a field
// accepts, and a misfit reaches the script as a ScriptError with the reason.
Value convert_for(const engine::ValueType& type, const Value& v) {
    if (is_aggregate(type))
        throw ScriptError(std::string("a whole ") + engine::kind_name(type.kind) +
                          " cannot be set; set its elements");
    std::string why;
    std::optional<Value> fitted = engine::fit_value(type, v, &why);
    if (!fitted) throw ScriptError(why);
    return std::move(*fitted);
}

void ExpressionEvaluator::add_root(std::string name, RootHandler handler, RootArgument argument) {
    roots_[std::move(name)] = Root{std::move(handler), argument};
}

Evaluated ExpressionEvaluator::evaluate(const Operand& o) const {
    if (o.literal) return Evaluated::of(*o.literal);
    return evaluate(o.expression);
}

Evaluated ExpressionEvaluator::evaluate(const Expression& e) const {
    if (e.steps.empty() || e.steps[0].kind != Step::Kind::Name)
        throw ScriptError("empty expression");
    size_t next = 0;
    Evaluated at = evaluate_head(e, next);
    while (next < e.steps.size()) {
        // Tested before each further step: `Car.target.name` with a null target gives null with
        // the reason `Car.target is null`. A reason already there is passed on, so the first cause
        // is the one reported. Steps after the null are not looked at, so a misspelt name there
        // raises no error.
        if (at.is_null()) {
            const std::string reason =
                at.null_reason.empty() ? prefix_text(e, next) + " is null" : at.null_reason;
            return Evaluated::null(reason);
        }
        const Step& step = e.steps[next];
        switch (step.kind) {
            case Step::Kind::Name:
                at = member(at, e, next);
                break;
            case Step::Kind::Index:
                at = index(at, step, prefix_text(e, next));
                ++next;
                break;
            // `@`, `::` and a call have a meaning only at the head, where evaluate_head consumes
            // them.
            default:
                throw ScriptError("unexpected " + step_text(step) + " after " +
                                  prefix_text(e, next) + " in " + quoted(e.text));
        }
    }
    return at;
}

Evaluated ExpressionEvaluator::evaluate_head(const Expression& e, size_t& next) const {
    // The longest dotted run of names that is a registered root.
    std::string dotted;
    const Root* root = nullptr;
    size_t root_end = 0;
    // Goes on past names that match nothing, since `time` alone may be no root while `time.scale`
    // is one. A longer match replaces a shorter one, and a root wins over a class of the same
    // name.
    for (size_t i = 0; i < e.steps.size() && e.steps[i].kind == Step::Kind::Name; ++i) {
        dotted += (i ? "." : "") + e.steps[i].text;
        if (auto it = roots_.find(dotted); it != roots_.end()) root = &it->second, root_end = i + 1;
    }
    if (!root) return evaluate_type(e, next);
    const std::string name = prefix_text(e, root_end);
    const bool has_call = root_end < e.steps.size() && e.steps[root_end].kind == Step::Kind::Call;
    if (root->argument == RootArgument::Required && !has_call)
        throw ScriptError(name + " needs an argument: " + name + "(...)");
    if (root->argument == RootArgument::None && has_call)
        throw ScriptError(name + " takes no argument");
    // With `pref.int(key)` and a root `pref.int`, root_end is 2 and step 2 is the call, so the
    // walk resumes at 3. Without a call the handler gets an empty string.
    next = root_end + (has_call ? 1 : 0);
    return root->handler(has_call ? e.steps[root_end].text : std::string());
}

Evaluated ExpressionEvaluator::evaluate_type(const Expression& e, size_t& next) const {
    // An unknown class throws, while a missing object or component below gives null with a reason,
    // which a script can test for.
    const engine::ClassInfo& cls = class_named(e.steps[0].text);
    next = 1;
    const Step* second = e.steps.size() > 1 ? &e.steps[1] : nullptr;
    if (second && second->kind == Step::Kind::Static) {
        next = 2;
        const engine::FieldInfo* f = cls.find_static(second->text);
        if (!f) throw ScriptError(cls.name() + " has no static field " + quoted(second->text));
        return from_field(*f, nullptr, prefix_text(e, 2));
    }
    if (second && second->kind == Step::Kind::At) {
        next = 2;
        engine::GameObject* object = world_.find_path(second->text);
        if (!object) return Evaluated::null("no object at " + second->text);
        engine::Component* c = object->get_component(cls);
        if (!c) return Evaluated::null(second->text + " has no " + cls.name());
        return Evaluated::of(c);
    }
    engine::Component* c = world_.find_first(cls, true);
    if (!c) return Evaluated::null("no live " + cls.name());
    return Evaluated::of(c);
}

// On return `next` is past the steps used: one for a plain name, two for `component[...]` and
// `child[...]`, whose index is taken here and not by index.
Evaluated ExpressionEvaluator::member(const Evaluated& at, const Expression& e,
                                      size_t& next) const {
    const std::string& name = e.steps[next].text;
    const std::string where = prefix_text(e, next + 1);
    const std::string owner_text = prefix_text(e, next);
    ++next;
    if (at.storage) {
        const engine::ValueType& t = *at.type;
        if (t.kind == Kind::Array) {
            if (name != "length")
                throw ScriptError(owner_text + " is an array: it has .length and [i], not ." +
                                  name);
            return Evaluated::of(static_cast<int32_t>(t.size(at.storage)));
        }
        // A binding has storage but no fields to go into, so it ends in the same error as a
        // misspelt field.
        const engine::FieldInfo* f = t.kind == Kind::Record ? t.find_field(name) : nullptr;
        if (!f) throw ScriptError(owner_text + " (a " + t.name + ") has no field " + quoted(name));
        return from_field(*f, at.storage, where);
    }
    if (auto* const* object = std::get_if<engine::GameObject*>(&at.value)) {
        if (name == "component" || name == "child") {
            if (next >= e.steps.size() || e.steps[next].kind != Step::Kind::Index)
                throw ScriptError(where + " needs an index: ." + name + "[...]");
            const std::string& arg = e.steps[next++].text;
            if (name == "component") {
                engine::Component* c = (*object)->get_component(class_named(arg));
                if (!c) return Evaluated::null((*object)->path() + " has no " + arg);
                return Evaluated::of(c);
            }
            const size_t i = parse_index(arg, where);
            const auto& children = (*object)->children();
            // A dead child still in the list reads as null, like an index past the end, and does
            // not shift the indices of those after it.
            if (i >= children.size() || !children[i]->alive())
                return Evaluated::null((*object)->path() + " has " +
                                       std::to_string(children.size()) + " children; child[" + arg +
                                       "] is out of range");
            return Evaluated::of(children[i]);
        }
        const engine::FieldInfo* f = engine::class_of<engine::GameObject>().find_field(name);
        if (!f)
            throw ScriptError("a game object has no property " + quoted(name) + " (" + where + ")");
        return from_field(*f, *object, where);
    }
    if (auto* const* c = std::get_if<engine::Component*>(&at.value)) {
        // Looked up in the class the component itself reports, not in the one the script named to
        // find it.
        const engine::FieldInfo* f = (*c)->class_info().find_field(name);
        if (!f)
            throw ScriptError((*c)->class_info().name() + " has no field or property " +
                              quoted(name));
        return from_field(*f, *c, where);
    }
    if (auto* const* a = std::get_if<engine::Asset*>(&at.value)) {
        // An asset whose class is not registered has no properties here and ends in the same error
        // as an unknown name.
        const engine::ClassInfo* cls = class_of_asset(**a);
        const engine::FieldInfo* f = cls ? cls->find_field(name) : nullptr;
        if (!f)
            throw ScriptError(std::string("the ") + (*a)->asset_kind() + " " + (*a)->name() +
                              " has no property " + quoted(name));
        return from_field(*f, *a, where);
    }
    throw ScriptError(owner_text + " is a " + engine::value_kind_name(at.value) + ": it has no ." +
                      name);
}

Evaluated ExpressionEvaluator::index(const Evaluated& at, const ExpressionStep& step,
                                     const std::string& prefix) const {
    if (!at.storage || at.type->kind != Kind::Array)
        throw ScriptError(prefix + " is not an array; [" + step.text + "] needs one");
    const engine::ValueType& t = *at.type;
    const size_t i = parse_index(step.text, prefix);
    const size_t n = t.size(at.storage);
    // Past the end is null and no error: with 3 elements `[3]` reads null, while `[x]` has already
    // thrown in parse_index.
    if (i >= n)
        return Evaluated::null(prefix + " has " + std::to_string(n) + " elements; [" + step.text +
                               "] is out of range");
    // Built on the element's own address, so the result can be assigned or walked further, as in
    // `wheels[2].radius`.
    return from_storage(t.at(at.storage, i), *t.element, prefix + "[" + step.text + "]");
}

}  // namespace cargame
