/*
 * Turns JSON text into a document or into error lines that say where the trouble is.
 * read_content_json reads a file within the size limit and hands its bytes to parse_content_json,
 * which drives a SAX handler that builds the document and notes problems the library would hide or
 * not locate. A document comes back only when nothing was noted. The read_float and read_floats
 * helpers check single values, and leave their reason in a string for the caller to report.
 */
#include "engine/content/content_json.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
#include <type_traits>
#include <vector>

#include "engine/content/content_report.h"
#include "engine/core/bounded_file.h"

namespace engine {

namespace {

// nlohmann's messages start "[json.exception.parse_error.101] parse error at
// line 1, column 5: "; the position is given separately, so keep the rest.
std::string parse_message(const std::string& what) {
    const size_t at = what.find("parse error");
    const size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

TextPosition position_of_byte(std::string_view text, size_t byte) {
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    TextPosition pos;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++pos.line;
            pos.column = 1;
        } else {
            ++pos.column;
        }
    }
    return pos;
}

namespace {

// A number too large for a double (1e400): where it starts, 0-based, and as written.
struct NumberOverflow {
    size_t start = 0;
    std::string token;
};

// Builds the document as nlohmann's own parser does, and notes keys given
// twice in one object (which would silently replace the first) and a number
// out of range (which it reports without a position).
class KeyCheckingSax {
  public:
    explicit KeyCheckingSax(Json& doc) : dom_(doc) {}

    const std::set<std::string>& repeated() const { return repeated_; }
    const std::optional<NumberOverflow>& overflow() const { return overflow_; }

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) {
        open_.emplace_back();
        return dom_.start_object(n);
    }
    bool key(Json::string_t& k) {
        if (!open_.empty() && !open_.back().insert(k).second) repeated_.insert(k);
        return dom_.key(k);
    }
    bool end_object() {
        if (!open_.empty()) open_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    // The parser reports an overflow at the end of the number it just read.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        // An overflow is kept here and parsing ends by returning false; other errors go to the
        // library's handler, which throws them.
        if constexpr (std::is_same_v<Exception, Json::out_of_range>) {
            // position counts the bytes read up to the end of the number: in "[1e400]" it is 6 and
            // the token has 5, so the start is 1. The min keeps the unsigned subtraction from
            // wrapping.
            overflow_ = NumberOverflow{position - std::min(position, token.size()), token};
            return false;
        } else {
            return dom_.parse_error(position, token, e);
        }
    }

  private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    // One key set for each object still open, so the same key in a nested or sibling object is no
    // repeat.
    std::vector<std::set<std::string>> open_;
    std::set<std::string> repeated_;
    std::optional<NumberOverflow> overflow_;
};

std::string at_position(const std::string& file, std::string_view text, size_t byte) {
    const TextPosition pos = position_of_byte(text, byte);
    return file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column);
}

// A number of a thousand digits is shown by its start.
std::string shown_number_token(const std::string& token) {
    constexpr size_t kMaxShown = 24;
    return token.size() <= kMaxShown ? token : token.substr(0, kMaxShown) + "...";
}

}  // namespace

std::optional<Json> parse_content_json(std::string_view text, const std::string& file,
                                       ContentReport& report) {
    try {
        Json doc;
        KeyCheckingSax sax(doc);
        // The result can be ignored: an overflow is asked for below, and a syntax error arrives as
        // an exception.
        Json::sax_parse(text.begin(), text.end(), &sax);
        if (const std::optional<NumberOverflow>& overflow = sax.overflow()) {
            // The + 1 turns the 0-based start into the 1-based offset at_position takes.
            report.add_line(at_position(file, text, overflow->start + 1) +
                            ": bad JSON: the number " + shown_number_token(overflow->token) +
                            " is out of range");
            return std::nullopt;
        }
        // All repeated keys are reported, in the set's sorted order, before the document is
        // dropped.
        for (const std::string& key : sax.repeated())
            report.error(file, "", "the key \"" + key + "\" is given twice in one object");
        if (!sax.repeated().empty()) return std::nullopt;
        return doc;
    } catch (const Json::parse_error& e) {
        report.add_line(at_position(file, text, e.byte) + ": bad JSON: " + parse_message(e.what()));
    } catch (const Json::exception& e) {
        // The library's other exceptions have no byte offset, so only the file is named.
        report.error(file, "", std::string("bad JSON: ") + e.what());
    }
    return std::nullopt;
}

std::optional<Json> read_content_json(const std::filesystem::path& path, const std::string& file,
                                      ContentReport& report) {
    const BoundedFile::Read read = BoundedFile::read(path, kMaxContentFileBytes);
    if (!read) {
        report.add_line(file + " " +
                        BoundedFile::trouble(read, kMaxContentFileBytes, "a content file"));
        return std::nullopt;
    }
    return parse_content_json(read.bytes, file, report);
}

std::string found(const Json& value) {
    return std::string(", found ") + json_kind_name(value);
}

const char* json_kind_name(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "int";
        case Json::value_t::number_float:
            return "float";
        case Json::value_t::string:
            return "string";
        case Json::value_t::array:
            return "array";
        case Json::value_t::object:
            return "object";
        case Json::value_t::binary:
        case Json::value_t::discarded:
            break;
    }
    return "something else";
}

bool read_float(const Json& value, float* out, std::string* why) {
    if (!value.is_number()) {
        *why = std::string("expected float, found ") + json_kind_name(value);
        return false;
    }
    const double d = value.get<double>();
    // 1e39 fits a double but not a float, whose limit is about 3.4e38; casting it would be
    // undefined, so the range is checked first. On failure *out is left as it was.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        *why = value.dump() + " is out of float range";
        return false;
    }
    *out = static_cast<float>(d);
    return true;
}

bool read_floats(const Json& value, size_t count, const char* shape, float* out, std::string* why) {
    const std::string expected = std::string("expected ") + shape + ", found ";
    if (!value.is_array()) {
        *why = expected + json_kind_name(value);
        return false;
    }
    if (value.size() != count) {
        *why = expected + "an array of " + std::to_string(value.size());
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            *why = expected + "a " + json_kind_name(value[i]) + " in it";
            return false;
        }
        // Numbers before a bad one are already stored: [1, 2, "x"] fails with out[0] and out[1]
        // set, so use out only after true.
        if (!read_float(value[i], &out[i], why)) return false;
    }
    return true;
}

}  // namespace engine
