/*
 * Checks how tagged text is split into styled runs, how it reads with the tags removed, and how
 * the RichText component exposes both. The parser starts from a base style; a tag changes one
 * property of it until that tag is closed. A tag that is not understood stays in the text as
 * ordinary characters, so no written text is lost.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/rich_text_parser.h"

namespace {

using engine::Color;
using engine::RichTextParser;
using engine::TextRun;
using engine::TextStyle;

// The starting style of the parser cases. The helpers below each change part of it, so a run that
// loses its size or colour fails the comparison.
TextStyle base() {
    TextStyle s;
    s.size = 10;
    s.color = {0.5f, 0.5f, 0.5f, 1};
    return s;
}
TextStyle bold() {
    return (TextStyle{true, false, 10, base().color});
}
TextStyle italic() {
    return (TextStyle{false, true, 10, base().color});
}
TextStyle bold_italic() {
    return (TextStyle{true, true, 10, base().color});
}
TextStyle sized(int32_t n) {
    return (TextStyle{false, false, n, base().color});
}
TextStyle coloured(Color c) {
    return (TextStyle{false, false, 10, c});
}

// A run list is compared whole: text, style and the places where the text is split.
struct Case {
    const char* text;
    std::vector<TextRun> runs;
};

TEST(RichTextParser, TagsNestAndUnknownOrBrokenOnesStayAsText) {
    const Color red{1, 0, 0, 1};
    // Closing a size or colour returns to the enclosing one, so c in the size case is 20 again,
    // not 10. Colours take six or eight hex digits, the last two being alpha: 80 is 128 / 255.
    // Zero, negative and too large sizes are refused, as is the three-digit colour. In "<<b>x" the
    // first bracket is text and the tag after it still counts. Tags around nothing leave no run.
    const Case cases[] = {
        {"plain words", {{"plain words", base()}}},
        {"", {}},
        {"a<b>b</b>c", {{"a", base()}, {"b", bold()}, {"c", base()}}},
        {"<b>x<i>y</i>z</b>", {{"x", bold()}, {"y", bold_italic()}, {"z", bold()}}},
        {"<size=20>a<size=30>b</size>c</size>d",
         {{"a", sized(20)}, {"b", sized(30)}, {"c", sized(20)}, {"d", base()}}},
        {"<color=red>r</color><color=#00FF00>g</color><color=#0000ff80>b</color>",
         {{"r", coloured(red)},
          {"g", coloured({0, 1, 0, 1})},
          {"b", coloured({0, 0, 1, 128 / 255.0f})}}},
        {"<color=red>a<color=#FFFFFF>b</color>c</color>",
         {{"a", coloured(red)}, {"b", coloured({1, 1, 1, 1})}, {"c", coloured(red)}}},
        {"<B>shout</B>", {{"shout", bold()}}},
        // Closing an outer tag first keeps the inner one open.
        {"<b><i>x</b>y</i>", {{"x", bold_italic()}, {"y", italic()}}},
        {"<b>never closed", {{"never closed", bold()}}},
        {"<foo>x</foo>", {{"<foo>x</foo>", base()}}},
        {"<size=abc>x</size>", {{"<size=abc>x</size>", base()}}},
        {"<size=0>x", {{"<size=0>x", base()}}},
        {"<size=99999999999>x", {{"<size=99999999999>x", base()}}},
        {"<size=-3>x", {{"<size=-3>x", base()}}},
        {"<color=#GG0000>x", {{"<color=#GG0000>x", base()}}},
        {"<color=#FFF>x", {{"<color=#FFF>x", base()}}},
        {"<color=>x", {{"<color=>x", base()}}},
        {"</b>stray", {{"</b>stray", base()}}},
        {"a < b > c", {{"a < b > c", base()}}},
        {"<<b>x", {{"<", base()}, {"x", bold()}}},
        {"<b", {{"<b", base()}}},
        {"x<", {{"x<", base()}}},
        {"<>", {{"<>", base()}}},
        {"<b></b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichTextParser(c.text, base()).parse(), c.runs);
    }
}

TEST(RichTextParser, PlainTextDropsOnlyUnderstoodTags) {
    // When an opening tag is refused, its closing tag has nothing to close, so both stay, as with
    // size=big.
    const std::pair<const char*, const char*> cases[] = {
        {"<b>Hi</b> <foo>", "Hi <foo>"},
        {"<size=40>1500</size> coins", "1500 coins"},
        {"<size=big>1500</size>", "<size=big>1500</size>"},
        {"5 < 6 and 7 > 2", "5 < 6 and 7 > 2"},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(RichTextParser::plain_text(text), plain) << text;
}

TEST(RichText, KeepsTextAsWrittenAndDrawsItsRuns) {
    engine::World world;
    auto* rt = world.create_object("Label")->add_component<engine::RichText>();
    const std::string written = "<b>Level</b> <color=yellow>3</color> <oops>";
    // Stops the test before the field pointer is dereferenced below.
    ASSERT_TRUE(engine::class_of<engine::RichText>().find_field("text"));
    const engine::FieldInfo* text = engine::class_of<engine::RichText>().find_field("text");
    std::string why;
    // The value is written straight to the field's address, without set_text, so plain_text() and
    // runs() must follow the text however it was changed.
    ASSERT_TRUE(engine::write_value(text->address(rt), *text->type, engine::Value(written), &why))
        << why;
    EXPECT_EQ(rt->text(), written);
    EXPECT_EQ(rt->plain_text(), "Level 3 <oops>");
    // The runs are "Level" in bold, a space, "3" in yellow, and " <oops>", where the unknown tag
    // joins the plain text before it.
    ASSERT_EQ(rt->runs().size(), 4u);
    EXPECT_TRUE(rt->runs()[0].style.bold);
    // The component's font size is the base size for runs without a size tag.
    EXPECT_EQ(rt->runs()[0].style.size, rt->font_size());
}

}  // namespace
