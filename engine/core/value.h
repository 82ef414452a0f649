#pragma once
// Values read from and written to reflected fields, in one variant so the
// content loader and the console share one set of conversions.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <variant>

#include "engine/core/color.h"

namespace engine {

class GameObject;
class Component;
class Asset;

using Value = std::variant<std::monostate, bool, int32_t, float, std::string, glm::vec2, glm::vec3,
                           Color, GameObject*, Component*, Asset*>;

// What kind of value it holds: "null", "bool", "int", "float", "text", "vec2",
// "vec3", "colour", "game object", "component" or "asset".
const char* value_kind_name(const Value& v);

// "true", "12", "0.5", "\"text\"", "[1, 2, 3]", "null", an object's name...
std::string value_to_string(const Value& v);

}  // namespace engine
