// Text is laid out without GL: these measure and place it headless, in the
// system's DejaVu Sans as the game draws it.

#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/ui_fonts.h"
#include "tests/support/scratch_dir.h"

namespace {

using engine::Color;
using engine::GlyphQuad;
using engine::Rect;
using engine::TextAlignment;
using engine::TextLayout;
using engine::TextRun;
using engine::UiFonts;
namespace fs = std::filesystem;

const Color kRed{1, 0, 0, 1};

TextRun run(std::string text, int size = 24, bool bold = false, bool italic = false,
            Color color = kRed) {
    TextRun r;
    r.text = std::move(text);
    r.style = {bold, italic, size, color};
    return r;
}

// The fonts are baked once for the suite: that is the slow part.
class TextLayoutTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fonts_ = new UiFonts;
        if (!fonts_->load({UiFonts::kSystemFontFolder}, UiFonts::kDefaultAtlasLimit, &why_))
            why_ = "the system's fonts do not load: " + why_;
    }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    void SetUp() override {
        if (!why_.empty()) FAIL() << why_;
    }

    static glm::vec2 measure(const std::vector<TextRun>& runs, float wrap_width = 0) {
        TextLayout layout(*fonts_);
        return layout.measure(runs, wrap_width);
    }
    static glm::vec2 measure(const std::string& text, float wrap_width = 0) {
        return measure({run(text)}, wrap_width);
    }

    static inline UiFonts* fonts_ = nullptr;
    static inline std::string why_;
};

TEST_F(TextLayoutTest, MeasureFollowsStyleSizeAndLines) {
    const glm::vec2 regular = measure("Checkpoint");
    const glm::vec2 bold = measure({run("Checkpoint", 24, true)});
    const glm::vec2 italic = measure({run("Checkpoint", 24, false, true)});
    EXPECT_GT(regular.x, 0);
    EXPECT_GT(bold.x, regular.x + 5);
    EXPECT_NEAR(italic.x, regular.x, regular.x * 0.1f);
    // Bold wins over italic: there is no bold oblique face.
    EXPECT_EQ(measure({run("Checkpoint", 24, true, true)}), bold);
    EXPECT_NEAR(regular.y, 24, 1);  // a line is the font's pixel height
    // 30 is not baked: 32 scaled down; above the largest, the largest scaled up.
    EXPECT_NEAR(measure({run("Checkpoint", 30)}).x, measure({run("Checkpoint", 32)}).x * 30 / 32,
                0.5f);
    EXPECT_NEAR(measure({run("Checkpoint", 192)}).x, measure({run("Checkpoint", 96)}).x * 2, 0.5f);
    EXPECT_NEAR(measure("Check\npoint").y, 2 * regular.y, 0.01f);
    EXPECT_NEAR(measure("Check\n").y, 2 * regular.y, 0.01f);
    EXPECT_EQ(measure(""), glm::vec2(0, 0));
    // Runs of no size show nothing and take no room.
    EXPECT_EQ(measure({run("Check", 0), run("point", -4)}), glm::vec2(0, 0));
    EXPECT_EQ(measure({run("Check", 0), run("point")}), measure("point"));
    // Runs follow each other on one line.
    EXPECT_NEAR(measure({run("Check"), run("point")}).x, regular.x, 0.01f);
}

// Each byte that starts no character shows as one replacement mark, and the
// text after it still shows.
TEST_F(TextLayoutTest, BrokenUtf8MeasuresAsOneMarkPerStrayByte) {
    const float mark = measure("\xEF\xBF\xBD").x;
    ASSERT_GT(mark, 0);
    struct Case {
        const char* text;
        const char* same_as;
    };
    const Case cases[] = {
        {"ok\xFF\xC3", "ok\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xE2\x82"
         "A",
         "\xEF\xBF\xBD\xEF\xBF\xBD"
         "A"},
        {"a\x80"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(measure(c.text), measure(c.same_as));
    }
    // A character the font lacks draws as the mark too.
    EXPECT_EQ(measure("\xE8\xBB\x8A").x, mark);
}

TEST_F(TextLayoutTest, WordsWrapWithinTheWidthAndALongWordKeepsItsOwnLine) {
    const float line = measure("x").y;
    const float one_two = measure("one two").x;
    struct Case {
        const char* text;
        float width;
        int lines;
        float widest;  // of the lines
    };
    const Case cases[] = {
        {"one two three four", 0, 1, measure("one two three four").x},
        {"one two three four", one_two + 1, 3, one_two},
        // The space where a line wraps takes no room, nor spaces at its end:
        // text given the width it measures keeps to one line.
        {"one two ", one_two, 1, one_two},
        {"one two three", measure("one two three").x, 1, measure("one two three").x},
        {"one   two", measure("one").x + 1, 2, measure("one").x},
        {"Congratulations to you", measure("Congrat").x, 2, measure("Congratulations").x},
        {"a\nb c", measure("b c").x, 2, measure("b c").x},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
        const glm::vec2 size = measure(c.text, c.width);
        EXPECT_NEAR(size.y, c.lines * line, 0.01f);
        EXPECT_NEAR(size.x, c.widest, 0.01f);
    }
}

TEST_F(TextLayoutTest, PlacesGlyphsInTheRectByTheAlignment) {
    TextLayout layout(*fonts_);
    const Rect rect{10, 20, 300, 200};
    const glm::vec2 size = layout.measure({run("Go")});
    struct Box {
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    };
    const auto box_of = [&](TextAlignment a) {
        Box b;
        for (const GlyphQuad& q : layout.place({rect, {run("Go")}, a})) {
            b.left = std::min(b.left, q.x0);
            b.right = std::max(b.right, q.x1);
            b.bottom = std::min(b.bottom, q.y0);
            b.top = std::max(b.top, q.y1);
        }
        return b;
    };
    const Box upper_left = box_of(TextAlignment::UpperLeft);
    EXPECT_NEAR(upper_left.left, rect.x, 3);
    EXPECT_LE(upper_left.top, rect.y + rect.height);
    EXPECT_GT(upper_left.top, rect.y + rect.height - size.y);
    const struct {
        TextAlignment alignment;
        float right, down;  // fractions of the slack
    } cases[] = {
        {TextAlignment::MiddleCenter, 0.5f, 0.5f},
        {TextAlignment::LowerRight, 1, 1},
        {TextAlignment::UpperRight, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const Box b = box_of(c.alignment);
        EXPECT_NEAR(b.left - upper_left.left, c.right * (rect.width - size.x), 1.01f);
        EXPECT_NEAR(upper_left.top - b.top, c.down * (rect.height - size.y), 1.01f);
    }
}

TEST_F(TextLayoutTest, OnlyGlyphsThatShowAreQuads) {
    TextLayout layout(*fonts_);
    const Rect rect{0, 0, 400, 100};
    // Spaces draw nothing, nor do see-through runs and runs of no size.
    EXPECT_EQ(layout.place({rect, {run("a b\tc\r\n")}}).size(), 3u);
    EXPECT_TRUE(layout.place({rect, {run("abc", 24, false, false, {1, 0, 0, 0})}}).empty());
    EXPECT_EQ(layout.place({rect, {run("ab", 0), run("cd")}}).size(), 2u);
    // Each quad has its run's colour and a box of the atlas.
    const Color green{0, 1, 0, 1};
    const auto& quads = layout.place({rect, {run("a"), run("b", 24, false, false, green)}});
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, kRed);
    EXPECT_EQ(quads[1].color, green);
    for (const GlyphQuad& q : quads) {
        EXPECT_LT(q.x0, q.x1);
        EXPECT_LT(q.y0, q.y1);
        EXPECT_GE(q.uv_bl.x, 0);
        EXPECT_LE(q.uv_tr.x, 1);
        // The atlas's first row is at v = 0: a glyph's top has the smaller v.
        EXPECT_LT(q.uv_tr.y, q.uv_bl.y);
    }
    // A second line lies a line lower.
    const auto& two = layout.place({rect, {run("x\nx")}});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two[0].y1 - two[1].y1, measure("x").y, 1);
    EXPECT_EQ(two[0].x0, two[1].x0);
}

using gametest::ScratchDir;

TEST_F(TextLayoutTest, FontsComeFromTheFirstFolderThatHasThemAndABadOneIsNamed) {
    const fs::path system = UiFonts::kSystemFontFolder;
    struct Case {
        const char* what;
        void (*make)(const fs::path& fonts, const fs::path& system);
        bool loads;
        const char* says;
        bool regular_is_bold = false;
    };
    const Case cases[] = {
        {"the game's own regular face (really the bold one)",
         [](const fs::path& fonts, const fs::path& system) {
             fs::copy_file(system / UiFonts::kBoldFont, fonts / UiFonts::kRegularFont);
         },
         true, "", true},
        {"a folder where the font should be: the system's is taken",
         [](const fs::path& fonts, const fs::path&) {
             fs::create_directories(fonts / UiFonts::kRegularFont);
         },
         true, ""},
        {"a file that is no font",
         [](const fs::path& fonts, const fs::path&) {
             std::ofstream(fonts / UiFonts::kRegularFont) << "<html>not found</html>";
         },
         false, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir content;
        const fs::path fonts = content.path() / "fonts";
        fs::create_directories(fonts);
        c.make(fonts, system);
        UiFonts loaded;
        std::string why;
        ASSERT_EQ(loaded.load(UiFonts::font_folders_for({content.path()}),
                              UiFonts::kDefaultAtlasLimit, &why),
                  c.loads)
            << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        if (c.loads) {
            EXPECT_EQ(TextLayout(loaded).measure({run("Garage")}),
                      measure({run("Garage", 24, c.regular_is_bold)}));
        } else {
            EXPECT_NE(why.find((fonts / UiFonts::kRegularFont).string()), std::string::npos) << why;
            EXPECT_EQ(TextLayout(loaded).measure({run("Play")}), glm::vec2(0, 0));
        }
    }
    // Missing everywhere: every place tried is named, and a folder in the
    // way says what it is.
    ScratchDir empty;
    fs::create_directories(empty.path() / UiFonts::kRegularFont);
    UiFonts none;
    std::string why;
    EXPECT_FALSE(
        none.load({empty.path(), empty.path() / "fonts"}, UiFonts::kDefaultAtlasLimit, &why));
    EXPECT_NE(why.find("no font " + std::string(UiFonts::kRegularFont)), std::string::npos) << why;
    EXPECT_NE(why.find("is not a regular file"), std::string::npos) << why;
    EXPECT_NE(why.find((empty.path() / "fonts" / UiFonts::kRegularFont).string()),
              std::string::npos)
        << why;
}

TEST_F(TextLayoutTest, GlyphsThatDoNotFitTheLargestAtlasAreRefused) {
    UiFonts small;
    std::string why;
    EXPECT_FALSE(small.load({UiFonts::kSystemFontFolder}, 256, &why));
    EXPECT_NE(why.find("do not fit"), std::string::npos) << why;
    EXPECT_FALSE(small.loaded());
    EXPECT_EQ(TextLayout(small).measure({run("Play")}), glm::vec2(0, 0));
}

}  // namespace
