#pragma once
// Turns text with style tags into runs of one style each:
//   <b>...</b>  <i>...</i>  <size=N>...</size>  (N a positive whole number)
//   <color=#RRGGBB>, <color=#RRGGBBAA> or <color=red> ... </color>
// Tag names are not case sensitive. A closing tag ends the innermost open tag
// of its kind and the style outside it comes back; tags left open run to the
// end. Anything else that looks like a tag (unknown names, bad values, a
// closing tag with nothing open) is kept as literal text, so no text is lost.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ui_draw.h"

namespace engine {

class RichTextParser {
  public:
    RichTextParser(std::string_view text, const TextStyle& base);

    std::vector<TextRun> parse();

    static std::string plain_text(std::string_view text);

  private:
    enum class TagKind { Bold, Italic, Size, Color };
    struct Tag {
        constexpr Tag() = default;
        constexpr explicit Tag(TagKind k, bool is_closing = false) : kind(k), closing(is_closing) {}
        TagKind kind = TagKind::Bold;
        bool closing = false;
        int32_t size = 0;
        Color color;
    };
    struct OpenTag {
        Tag tag;
        TextStyle before;  // the style outside this tag
    };

    static bool read_tag(std::string_view body, Tag& out);
    static TextStyle applied(TextStyle style, const Tag& tag);
    bool apply(const Tag& tag);
    void emit(std::string_view literal);

    std::string_view text_;
    TextStyle style_;
    std::vector<OpenTag> open_;
    std::vector<TextRun> runs_;
};

}  // namespace engine
