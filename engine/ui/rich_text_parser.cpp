/*
 * Scans the text once, left to right, cutting it into literals at each tag it accepts. read_tag
 * decides whether the characters between angle brackets form a tag, apply updates the current
 * style and the stack of open tags, and emit stores the literal in the style current at that
 * moment. The literal before a tag must therefore be emitted before that tag is applied.
 */
#include "engine/ui/rich_text_parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes of UTF-8 text can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr std::array<NamedColor, 11> kNamedColors{{
    {"black", {0, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
}};

// Needs exactly two characters in `two`. The end check refuses a pair such as "1g", where
// from_chars would stop after the first digit; "ff" gives 255 / 255 = 1.
bool read_hex_channel(std::string_view two, float& out) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(two.data(), two.data() + 2, value, 16);
    if (ec != std::errc() || end != two.data() + 2) return false;
    out = static_cast<float>(value) / 255.0f;
    return true;
}

// Tries the names first, in any letter case, then the hex forms. `out` is written only on success.
bool read_color(std::string_view value, Color& out) {
    const std::string name = lower(value);
    for (const NamedColor& n : kNamedColors)
        if (n.name == name) return (out = n.color, true);
    if (value.size() != 7 && value.size() != 9) return false;
    if (value[0] != '#') return false;
    Color c;
    float* channels[] = {&c.r, &c.g, &c.b, &c.a};
    // Seven characters fill r, g and b from offsets 1, 3 and 5 and leave alpha at Color's default;
    // nine also read alpha from offset 7.
    for (size_t i = 0; 1 + 2 * i < value.size(); ++i)
        if (!read_hex_channel(value.substr(1 + 2 * i, 2), *channels[i])) return false;
    out = c;
    return true;
}

// The whole value must be a number above zero: "0", "12px" and anything too large for int32_t are
// refused.
bool read_size(std::string_view value, int32_t& out) {
    if (value.empty() || !std::isdigit(static_cast<unsigned char>(value[0]))) return false;
    int32_t n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n <= 0) return false;
    out = n;
    return true;
}

}  // namespace

// Keeps a view, not a copy, so the characters must outlive the parser.
RichTextParser::RichTextParser(std::string_view text, const TextStyle& base)
    : text_(text), style_(base) {}

std::string RichTextParser::plain_text(std::string_view text) {
    std::string out;
    for (const TextRun& run : RichTextParser(text, TextStyle{}).parse()) out += run.text;
    return out;
}

// In "a<b<i>c" the first '<' meets another '<' before any '>', so it stays literal, and the second
// opens the italic tag. The runs are moved out at the end, so a parser is good for one call.
std::vector<TextRun> RichTextParser::parse() {
    size_t literal_start = 0;
    size_t i = 0;
    while (i < text_.size()) {
        if (text_[i] == '<') {
            // A '<' before the next '>' means this one opens no tag.
            const size_t end = text_.find_first_of("<>", i + 1);
            Tag tag;
            if (end != std::string_view::npos && text_[end] == '>' &&
                read_tag(text_.substr(i + 1, end - i - 1), tag)) {
                emit(text_.substr(literal_start, i - literal_start));
                // If apply refuses the tag, the next literal starts at its '<', which keeps it in
                // the output as written.
                literal_start = i;
                if (apply(tag)) {
                    i = end + 1;
                    literal_start = i;
                    continue;
                }
            }
        }
        ++i;
    }
    emit(text_.substr(literal_start));
    return std::move(runs_);
}

// Without an '=' the whole body is the name. With one, only size and color are accepted, so
// "/size=3" is no tag. `out` may be changed even when this returns false.
bool RichTextParser::read_tag(std::string_view body, Tag& out) {
    const size_t eq = body.find('=');
    const std::string name = lower(body.substr(0, eq));
    if (eq == std::string_view::npos) {
        static constexpr std::pair<std::string_view, Tag> kPlain[] = {
            {"b", Tag(TagKind::Bold)},           {"/b", Tag(TagKind::Bold, true)},
            {"i", Tag(TagKind::Italic)},         {"/i", Tag(TagKind::Italic, true)},
            {"/size", Tag(TagKind::Size, true)}, {"/color", Tag(TagKind::Color, true)},
        };
        for (const auto& [n, tag] : kPlain)
            if (n == name) return (out = tag, true);
        return false;
    }
    const std::string_view value = body.substr(eq + 1);
    if (name == "size") {
        out = Tag(TagKind::Size);
        return read_size(value, out.size);
    }
    if (name == "color") {
        out = Tag(TagKind::Color);
        return read_color(value, out.color);
    }
    return false;
}

// Adds one tag's effect to a copy of the style; the closing flag is not looked at, since apply
// handles closing itself.
TextStyle RichTextParser::applied(TextStyle style, const Tag& tag) {
    switch (tag.kind) {
        case TagKind::Bold:
            style.bold = true;
            break;
        case TagKind::Italic:
            style.italic = true;
            break;
        case TagKind::Size:
            style.size = tag.size;
            break;
        case TagKind::Color:
            style.color = tag.color;
            break;
    }
    return style;
}

// Returns false only for a closing tag with no open tag of its kind, and then changes nothing.
bool RichTextParser::apply(const Tag& tag) {
    if (!tag.closing) {
        open_.push_back({tag, style_});
        style_ = applied(style_, tag);
        return true;
    }
    auto innermost = std::find_if(open_.rbegin(), open_.rend(),
                                  [&](const OpenTag& o) { return o.tag.kind == tag.kind; });
    if (innermost == open_.rend()) return false;
    // Closing a tag that is not the innermost leaves the ones inside it open:
    // rebuild their styles without it.
    const auto k = static_cast<size_t>(std::distance(innermost, open_.rend()) - 1);
    // In "<b><i>x</b>y" the bold tag is at k = 0: the style falls back to the base, bold is
    // erased, and italic is applied again on top of the base, so "y" is italic only.
    style_ = open_[k].before;
    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k));
    for (size_t j = k; j < open_.size(); ++j) {
        open_[j].before = style_;
        style_ = applied(style_, open_[j].tag);
    }
    return true;
}

// Joins neighbours of equal style, so "a<b></b>c" ends as the single run "ac".
void RichTextParser::emit(std::string_view literal) {
    if (literal.empty()) return;
    if (!runs_.empty() && runs_.back().style == style_) {
        runs_.back().text += literal;
    } else {
        runs_.push_back({std::string(literal), style_});
    }
}

}  // namespace engine
