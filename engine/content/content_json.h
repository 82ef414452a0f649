#pragma once
// JSON as content files use it: parsing with file:line:column errors and
// repeated keys refused, plus the shape checks every reader of content needs.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ContentReport;

// Objects keep their keys in file order, so problems are reported in the
// order a reader meets them.
using Json = nlohmann::ordered_json;

// The largest shipped scene (the menu, with every car and shop item) is about
// 1.4 MB; a scene, prefab or build list may be ten times that, and a larger
// file is refused before it is read.
constexpr size_t kMaxContentFileBytes = size_t{16} * 1024 * 1024;

// The document, or nullopt after reporting why it is not JSON.
std::optional<Json> parse_content_json(std::string_view text, const std::string& file,
                                       ContentReport& report);
std::optional<Json> read_content_json(const std::filesystem::path& path, const std::string& file,
                                      ContentReport& report);

// 1-based line and column of a 1-based byte offset, as parse errors give it.
struct TextPosition {
    size_t line = 1;
    size_t column = 1;
};
TextPosition position_of_byte(std::string_view text, size_t byte);

// "null", "bool", "int", "float", "string", "array" or "object".
const char* json_kind_name(const Json& value);
// ", found <kind>", the tail of a wrong-kind message.
std::string found(const Json& value);

// A finite number that fits a float; the reason otherwise.
bool read_float(const Json& value, float* out, std::string* why);
// Exactly `count` numbers, as in [x, y, z]; `shape` names the expected form
// for the message ("vec3 [x, y, z]").
bool read_floats(const Json& value, size_t count, const char* shape, float* out, std::string* why);

}  // namespace engine
