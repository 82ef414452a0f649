/*
 * Decides whether a comparison between two evaluated values holds. holds first turns each side
 * into a plain value, looking at the other side to do so, and then hands the pair to the function
 * for the operator. Kinds that do not fit together throw ScriptError and do not count as false, so
 * a mistaken condition cannot pass under "not equal".
 */
#include "app/qa_compare.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "engine/core/asset.h"

namespace cargame {

namespace {

using engine::Value;

// A double holds every int32_t and every float exactly, so mixing the two loses nothing before the
// comparison.
std::optional<double> number_of(const Value& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) return *i;
    if (const auto* f = std::get_if<float>(&v)) return *f;
    return std::nullopt;
}

// Vectors and colours as four numbers, with their count.
std::optional<std::pair<glm::dvec4, int>> vector_of(const Value& v) {
    // Unused places are zero and add nothing to a difference. The count is what keeps a vec2 from
    // being compared with a vec3.
    if (const auto* a = std::get_if<glm::vec2>(&v))
        return std::pair{glm::dvec4(a->x, a->y, 0, 0), 2};
    if (const auto* b = std::get_if<glm::vec3>(&v))
        return std::pair{glm::dvec4(b->x, b->y, b->z, 0), 3};
    if (const auto* c = std::get_if<engine::Color>(&v))
        return std::pair{glm::dvec4(c->r, c->g, c->b, c->a), 4};
    return std::nullopt;
}

const char* kind_text(const Value& v) {
    return number_of(v) ? "number" : engine::value_kind_name(v);
}

[[noreturn]] void incomparable(const Value& a, const char* op, const Value& b) {
    throw ScriptError(std::string("cannot compare a ") + kind_text(a) + " " + op + " a " +
                      kind_text(b));
}

// An enum field compared with a name, or an asset with its name: the plain value to compare.
Value comparable(const Evaluated& e, const Evaluated& other) {
    if (e.storage)
        throw ScriptError(
            "a whole array or record cannot be compared; use [i], .length or its fields");
    // Only a text on the other side turns an asset into its name; two assets are compared as
    // pointers.
    if (const auto* a = std::get_if<engine::Asset*>(&e.value);
        a && std::holds_alternative<std::string>(other.value))
        return (*a)->name();
    const auto* name = std::get_if<std::string>(&e.value);
    // The name is converted to the enum's value, so the comparison is not made on text.
    if (name && other.type && other.type->kind == engine::Kind::Enum)
        return convert_for(*other.type, e.value);
    return e.value;
}

bool equal(const Value& a, const Value& b) {
    const bool a_null = std::holds_alternative<std::monostate>(a);
    const bool b_null = std::holds_alternative<std::monostate>(b);
    if (a_null || b_null) return a_null && b_null;
    if (auto x = number_of(a), y = number_of(b); x && y) {
        // Two whole numbers must match exactly; the tolerance applies once a float is involved.
        if (std::holds_alternative<int32_t>(a) && std::holds_alternative<int32_t>(b))
            return *x == *y;
        return std::fabs(*x - *y) <= kEqualTolerance;
    }
    if (auto x = vector_of(a), y = vector_of(b); x && y && x->second == y->second) {
        const glm::dvec4 d = glm::abs(x->first - y->first);
        return d.x <= kEqualTolerance && d.y <= kEqualTolerance && d.z <= kEqualTolerance &&
               d.w <= kEqualTolerance;
    }
    // Vectors of different sizes also end up here and throw. Values of the same kind, such as two
    // texts, use the variant's own equality.
    if (a.index() != b.index()) incomparable(a, "==", b);
    return a == b;
}

bool ordered(const Value& a, CompareOp op, const Value& b) {
    // With a null on either side all four orderings are false, so >= is not simply the opposite of
    // <.
    if (std::holds_alternative<std::monostate>(a) || std::holds_alternative<std::monostate>(b))
        return false;
    const auto x = number_of(a), y = number_of(b);
    if (!x || !y) incomparable(a, compare_op_text(op), b);
    switch (op) {
        case CompareOp::Less:
            return *x < *y;
        case CompareOp::LessEqual:
            return *x <= *y;
        case CompareOp::Greater:
            return *x > *y;
        // Stands for GreaterEqual, as holds sends only the four ordering operators here.
        default:
            return *x >= *y;
    }
}

bool near(const Value& a, const Value& b, double tolerance) {
    if (std::holds_alternative<std::monostate>(a) || std::holds_alternative<std::monostate>(b))
        return false;
    if (auto x = number_of(a), y = number_of(b); x && y) return std::fabs(*x - *y) <= tolerance;
    // Measures the straight distance, where equal looks at each component alone. A difference of
    // (3, 4) is 5 away, so it is not within 4, though neither component is off by more than that.
    if (auto x = vector_of(a), y = vector_of(b); x && y && x->second == y->second)
        return glm::distance(x->first, y->first) <= tolerance;
    incomparable(a, "~", b);
}

bool contains(const Value& a, const Value& b) {
    const auto* needle = std::get_if<std::string>(&b);
    // Checked before the left side, so a null on the right throws while a null on the left is just
    // false.
    if (!needle) throw ScriptError(std::string("contains takes a text, not a ") + kind_text(b));
    if (std::holds_alternative<std::monostate>(a)) return false;
    const auto* text = std::get_if<std::string>(&a);
    if (!text) incomparable(a, "contains", b);
    // An empty text is found at position 0, so every text contains it.
    return text->find(*needle) != std::string::npos;
}

}  // namespace

bool holds(const Evaluated& actual, CompareOp op, const Evaluated& expected, double tolerance) {
    // Both calls look at the original values, so converting one side does not affect the other.
    const Value a = comparable(actual, expected);
    const Value b = comparable(expected, actual);
    switch (op) {
        case CompareOp::Equal:
            return equal(a, b);
        case CompareOp::NotEqual:
            // A null is therefore not equal to 3, and this holds.
            return !equal(a, b);
        case CompareOp::Less:
        case CompareOp::LessEqual:
        case CompareOp::Greater:
        case CompareOp::GreaterEqual:
            return ordered(a, op, b);
        case CompareOp::Contains:
            return contains(a, b);
        case CompareOp::Near:
            return near(a, b, tolerance);
    }
    return false;
}

}  // namespace cargame
