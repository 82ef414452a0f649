/*
 * Turns a Value into text for people to read: the name of its kind, or its contents. Both
 * functions go by the alternative the variant holds, one through a table indexed like the variant,
 * the other through a visitor with an overload for each alternative.
 */
#include "engine/core/value.h"

#include <cstdio>
#include <iterator>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

// %g keeps six significant digits and drops trailing zeros: 2.0f gives 2 and 1234567.0f gives
// 1.23457e+06, so the text may not read back as the same float.
std::string number(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

}  // namespace

const char* value_kind_name(const Value& v) {
    static constexpr const char* kNames[] = {"null",        "bool",      "int",  "float",
                                             "text",        "vec2",      "vec3", "colour",
                                             "game object", "component", "asset"};
    // This checks only the count; the names must also stand in the order of Value's alternatives.
    static_assert(std::size(kNames) == std::variant_size_v<Value>);
    return kNames[v.index()];
}

std::string value_to_string(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return number(f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const glm::vec2& x) const {
            return "[" + number(x.x) + ", " + number(x.y) + "]";
        }
        std::string operator()(const glm::vec3& x) const {
            return "[" + number(x.x) + ", " + number(x.y) + ", " + number(x.z) + "]";
        }
        std::string operator()(const Color& c) const {
            return "[" + number(c.r) + ", " + number(c.g) + ", " + number(c.b) + ", " +
                   number(c.a) + "]";
        }
        // The pointer is followed for its path, so an object that is not null must still exist.
        std::string operator()(GameObject* o) const { return o ? o->path() : "null"; }
        std::string operator()(Component* c) const {
            return c ? c->game_object().path() + "#" + c->class_info().name() : "null";
        }
        std::string operator()(Asset* a) const { return a ? a->name() : "null"; }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace engine
