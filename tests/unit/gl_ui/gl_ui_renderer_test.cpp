/*
 * Draws text, rectangles and images through GlUiRenderer into an offscreen window and checks the
 * pixels read back. The suite's window and renderer are made once and shared, so a test that
 * installs a texture lookup takes it out again before it ends. Pictures go through render(), which
 * clears to black, puts the draws between begin() and end() and returns the framebuffer; box_of()
 * or single pixel reads then judge it. Coordinates count y from the bottom, the same way as
 * glReadPixels. The font tests build renderers of their own in the same GL context.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/gl_ui_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_fonts.h"
#include "engine/window/window.h"
#include "tests/support/offscreen_window.h"
#include "tests/support/scratch_dir.h"

namespace {

using engine::Color;
using engine::GlUiRenderer;
using engine::Rect;
using engine::TextAlignment;
using engine::TextRun;
using engine::UiFonts;
namespace fs = std::filesystem;

// These also set the row length Pixels::at() counts with and the area box_of() scans, so the
// window and the reading of it stay in step.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

TextRun run(std::string text, Color color = kRed, int size = 24, bool bold = false,
            bool italic = false) {
    TextRun r;
    r.text = std::move(text);
    r.style.color = color;
    r.style.size = size;
    r.style.bold = bold;
    r.style.italic = italic;
    return r;
}

// The size of a run in the renderer's fonts.
glm::vec2 measure(const GlUiRenderer& renderer, const TextRun& run) {
    // The layout uses the given renderer's own fonts, so the size is the one that renderer draws
    // with. Without fonts it is (0, 0), which the bad font test checks.
    engine::TextLayout layout(renderer.fonts());
    return layout.measure({run});
}

engine::UiTextDraw text_at(Rect rect, std::vector<TextRun> runs,
                           TextAlignment alignment = TextAlignment::UpperLeft) {
    return {rect, std::move(runs), alignment};
}

struct Pixels {
    std::vector<unsigned char> rgba;  // bottom row first, as the UI counts y

    const unsigned char* at(int x, int y) const {
        // Four bytes a pixel in rows of kWidth: (10, 2) starts at byte (2 * 320 + 10) * 4 = 2600.
        // x and y must lie inside the window.
        return &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    }
    bool lit(int x, int y) const {
        const unsigned char* p = at(x, y);
        // Alpha is left out: the picture is cleared to opaque black, so counting alpha would make
        // the background lit.
        return p[0] || p[1] || p[2];
    }
};

// Where the pixels with some of one channel (0 red, 1 green, 2 blue) lie.
struct Box {
    // Starts inside out, so the first matching pixel sets all four edges. The maxima are
    // inclusive. An empty box keeps its minima above its maxima, so ask empty() before trusting
    // the edges.
    int min_x = kWidth, min_y = kHeight, max_x = -1, max_y = -1, count = 0;
    bool empty() const { return count == 0; }
};

Box box_of(const Pixels& pixels, int channel) {
    Box b;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = pixels.at(x, y);
            // Any value above zero counts, so a pixel a draw touches only faintly still widens the
            // box.
            if (!p[channel]) continue;
            b.min_x = std::min(b.min_x, x);
            b.max_x = std::max(b.max_x, x);
            b.min_y = std::min(b.min_y, y);
            b.max_y = std::max(b.max_y, y);
            ++b.count;
        }
    return b;
}

// One offscreen window and one renderer for the whole suite: baking the
// fonts is the slow part.
class GlUi : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string why;
        // The statics are raw pointers that live from the first test to the last; release() hands
        // over ownership, and TearDownTestSuite() gives it back with delete.
        window_ = gametest::open_offscreen_window({kWidth, kHeight}, "ui test", &why).release();
        if (!window_) {
            // Kept for SetUp(), which reports it in every test. renderer_ stays null in this case,
            // so no test body may run.
            failure_ = "no offscreen GL window: " + why;
            return;
        }
        renderer_ = new GlUiRenderer;
        if (!renderer_->init(&why)) failure_ = "the UI renderer does not start: " + why;
    }

    static void TearDownTestSuite() {
        delete renderer_;  // its GL objects go while the context lives
        renderer_ = nullptr;
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        // FAIL() is a fatal failure in SetUp(), so googletest does not go on to the test body,
        // which would use renderer_.
        if (!failure_.empty()) FAIL() << failure_;
    }

    template <class Draw>
    static Pixels render(GlUiRenderer& renderer, Draw draw) {
        // The viewport has the size given to begin(), so one UI unit is one pixel and the tests
        // can compare rects with pixel positions directly.
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.begin({kWidth, kHeight});
        draw(renderer);
        renderer.end();
        Pixels p;
        p.rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
        // Pixels::at() counts on rows with no padding between them. GL keeps this setting in the
        // context, so it is set before each read rather than assumed.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
        return p;
    }

    template <class Draw>
    static Pixels render(Draw draw) {
        return render(*renderer_, draw);
    }

    static inline engine::Window* window_ = nullptr;
    static inline GlUiRenderer* renderer_ = nullptr;
    static inline std::string failure_;
};

TEST_F(GlUi, TextLeavesItsColourInsideItsRectAndNothingOutside) {
    const Rect rect{20, 40, 280, 80};
    const Pixels p = render([&](GlUiRenderer& r) { r.text(text_at(rect, {run("Hello, world")})); });
    const Box red = box_of(p, 0);
    EXPECT_GT(red.count, 200);
    // The run is pure red, so any green or blue would be colour that the draw did not ask for.
    EXPECT_TRUE(box_of(p, 1).empty());
    EXPECT_TRUE(box_of(p, 2).empty());
    EXPECT_GE(red.min_x, rect.x);
    EXPECT_LT(red.max_x, rect.x + rect.width);
    EXPECT_GE(red.min_y, rect.y);
    EXPECT_LT(red.max_y, rect.y + rect.height);
    // The first line starts at the top left.
    EXPECT_LT(red.min_x, rect.x + 4);
    // y grows upwards, so the first line lies near the rect's upper edge: the highest red pixel
    // must be above 40 + 80 - 8 = 112.
    EXPECT_GT(red.max_y, rect.y + rect.height - 8);
}

TEST_F(GlUi, DrawsInTheOrderItWasGiven) {
    const Rect rect{20, 40, 280, 80};
    const Pixels covered = render([&](GlUiRenderer& r) {
        // The rect comes last and must hide every red pixel. A renderer that gathered all text and
        // drew it after the rects would pass the second half of this test but fail here.
        r.text(text_at(rect, {run("Hello")}));
        r.rect(rect, kGreen);
    });
    EXPECT_TRUE(box_of(covered, 0).empty());
    const Pixels over = render([&](GlUiRenderer& r) {
        r.rect(rect, {0, 0, 1, 1});
        r.text(text_at(rect, {run("Hello")}));
    });
    EXPECT_FALSE(box_of(over, 0).empty());
}

TEST_F(GlUi, TheNineAlignmentsPlaceTheTextInItsRect) {
    const Rect rect{20, 20, 280, 160};
    const glm::vec2 size = measure(*renderer_, run("Go"));
    const auto draw_aligned = [&](TextAlignment a) {
        return box_of(render([&](GlUiRenderer& r) { r.text(text_at(rect, {run("Go")}, a)); }), 0);
    };
    const Box upper_left = draw_aligned(TextAlignment::UpperLeft);
    ASSERT_FALSE(upper_left.empty());
    // The room left over once the text is in the rect: centring moves the text by half of it, the
    // far edge by all of it.
    const float slack_x = rect.width - size.x;
    const float slack_y = rect.height - size.y;
    struct Case {
        TextAlignment alignment;
        float right, down;  // fractions of the slack
    };
    const Case cases[] = {
        {TextAlignment::UpperCenter, 0.5f, 0}, {TextAlignment::UpperRight, 1, 0},
        {TextAlignment::MiddleLeft, 0, 0.5f},  {TextAlignment::MiddleCenter, 0.5f, 0.5f},
        {TextAlignment::MiddleRight, 1, 0.5f}, {TextAlignment::LowerLeft, 0, 1},
        {TextAlignment::LowerCenter, 0.5f, 1}, {TextAlignment::LowerRight, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const Box b = draw_aligned(c.alignment);
        // Measured from the upper left drawing, not from the rect: the first lit pixel need not be
        // at the very edge of the measured size, and that offset cancels between two drawings of
        // the same word. The tolerance leaves room for rounding to whole pixels.
        EXPECT_NEAR(b.min_x - upper_left.min_x, c.right * slack_x, 1.01f);
        // Moving down lowers y, so the subtraction runs the other way round than for x.
        EXPECT_NEAR(upper_left.max_y - b.max_y, c.down * slack_y, 1.01f);
        // Alignment may only move the text: an equal count shows that nothing was clipped and no
        // letter was drawn differently.
        EXPECT_EQ(b.count, upper_left.count);
    }
}

TEST_F(GlUi, RunsOfStylesShareALineAndWordsWrapWithinTheWidth) {
    const Pixels one_line = render([](GlUiRenderer& r) {
        r.text(text_at({20, 20, 280, 160}, {run("Red "), run("Green", kGreen, 24, true)}));
    });
    const Box red = box_of(one_line, 0), green = box_of(one_line, 1);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(green.empty());
    EXPECT_LT(red.max_x, green.min_x);
    // Neither word has a letter that reaches below the baseline, so the lowest pixels of both
    // stand on it, although one run is bold.
    EXPECT_NEAR(red.min_y, green.min_y, 1);  // one baseline

    const float line = measure(*renderer_, run("x")).y;
    const Rect narrow{20, 10, 100, 180};
    const Pixels wrapped =
        render([&](GlUiRenderer& r) { r.text(text_at(narrow, {run("one two three four")})); });
    const Box w = box_of(wrapped, 0);
    EXPECT_GE(w.min_x, narrow.x);
    EXPECT_LT(w.max_x, narrow.x + narrow.width);
    // From the top of the first line to the bottom of the third there are two line heights plus
    // the height of the letters; the ink of two lines would stay below 2 * line.
    EXPECT_GT(w.max_y - w.min_y, 2 * line);  // at least three lines

    const Pixels broken = render([](GlUiRenderer& r) {
        r.text(text_at({20, 20, 280, 160}, {run("top\nbottom")}));
    });
    const Box b = box_of(broken, 0);
    EXPECT_GT(b.max_y - b.min_y, line);
}

TEST_F(GlUi, FillsCoverTheirShareOfTheImage) {
    const Rect rect{40, 20, 200, 100};
    struct Case {
        const char* what;
        engine::ImageFillMethod method;
        float amount;
        std::vector<glm::ivec2> lit, dark;
    };
    using M = engine::ImageFillMethod;
    // The rect covers x 40 to 239 and y 20 to 119, with its centre at (140, 70). A radial fill
    // starts at the top and runs clockwise: a quarter lights the upper right, so (145, 115) is lit
    // while (135, 115), just left of the start, stays dark until the dial is full. Half adds the
    // lower right, three quarters the lower left. A full dial reaches the corners, so it is a
    // swept rectangle and not a circle.
    const Case cases[] = {
        {"half a bar",
         M::Horizontal,
         0.5f,
         {{40, 20}, {139, 119}, {90, 70}},
         {{140, 20}, {239, 119}}},
        {"an empty bar", M::Horizontal, 0, {}, {{40, 20}, {100, 70}}},
        {"a quarter dial",
         M::Radial,
         0.25f,
         {{200, 100}, {145, 115}, {235, 75}},
         {{100, 100}, {100, 40}, {200, 40}, {135, 115}}},
        {"half a dial", M::Radial, 0.5f, {{200, 100}, {200, 40}}, {{100, 100}, {100, 40}}},
        {"three quarters", M::Radial, 0.75f, {{200, 40}, {100, 40}}, {{100, 100}, {135, 115}}},
        {"a full dial", M::Radial, 1, {{41, 21}, {238, 118}, {41, 118}, {135, 115}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pixels p = render([&](GlUiRenderer& r) {
            engine::UiImageDraw draw;
            draw.rect = rect;
            draw.color = {1, 1, 1, 1};
            draw.fill_method = c.method;
            draw.fill_amount = c.amount;
            r.image(draw);
        });
        for (glm::ivec2 at : c.lit) EXPECT_TRUE(p.lit(at.x, at.y)) << at.x << "," << at.y;
        for (glm::ivec2 at : c.dark) EXPECT_FALSE(p.lit(at.x, at.y)) << at.x << "," << at.y;
    }
    // The bar's edge falls exactly at the half.
    const Pixels half = render([&](GlUiRenderer& r) {
        r.image({rect, nullptr, {1, 1, 1, 1}, M::Horizontal, 0.5f});
    });
    // 40 + 0.5 * 200 = 140 is the first dark column. Walking the whole row also catches light
    // outside the rect.
    for (int x = 0; x < kWidth; ++x) EXPECT_EQ(half.lit(x, 70), x >= 40 && x < 140) << x;
}

// A 2x2 RGBA texture made straight in GL (bottom row first, as the texture
// cache uploads a picture), deleted with the object.
struct TestTexture {
    GLuint name = 0;
    TestTexture(const unsigned char (&texels)[16], GLint filter, GLint wrap) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        // GL's default minifying filter wants mipmaps, and this texture has one level only;
        // without a filter set here it would be incomplete and not sample its texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ~TestTexture() { glDeleteTextures(1, &name); }
    // A copy would delete the GL name while the other object still holds it.
    TestTexture(const TestTexture&) = delete;
    TestTexture& operator=(const TestTexture&) = delete;
};

// Texels of a 2x2 picture: the left column red, the right one blue.
constexpr unsigned char kRedLeftBlueRight[] = {255, 0, 0, 255, 0, 0, 255, 255,
                                               255, 0, 0, 255, 0, 0, 255, 255};

TEST_F(GlUi, ImagesShowTheirTextureTintedByTheirColour) {
    // Bottom row blue, top row red.
    const unsigned char texels[] = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const TestTexture texture(texels, GL_NEAREST, GL_CLAMP_TO_EDGE);
    const GLuint name = texture.name;
    // These carry only a name and a size here. The lookup tells them apart by address, and the
    // texels come from the GL name it returns; zero means it knows no texture.
    engine::Texture picture("flag", 2, 2);
    engine::Texture missing("missing", 2, 2);
    // The lambda refers to locals of this test, while the renderer lives on, so the lookup has to
    // be cleared before the test returns.
    renderer_->set_texture_lookup(
        [&](const engine::Texture* t) { return t == &picture ? name : 0u; });
    const Pixels p = render([&](GlUiRenderer& r) {
        // The tint multiplies each channel: red 255 * 0.5 is about 128 in the top row, while blue
        // is multiplied by 1 and stays 255 in the bottom row.
        r.image({{0, 0, 100, 100}, &picture, {0.5f, 1, 1, 1}});
        r.image({{200, 0, 100, 100}, &missing, {0, 1, 0, 1}});
    });
    renderer_->set_texture_lookup(nullptr);
    // The UI samples linearly: read beyond the texel centres, where each
    // row's own colour is all there is.
    EXPECT_NEAR(p.at(50, 90)[0], 128, 1);
    // Two texel rows over 100 pixels have their centres at y 25 and 75, so 90 and 10 lie outside
    // both and show no mixture.
    EXPECT_EQ(p.at(50, 90)[2], 0);
    EXPECT_EQ(p.at(50, 10)[2], 255);
    EXPECT_EQ(p.at(50, 10)[0], 0);
    // A texture the lookup does not know draws as a plain rectangle.
    EXPECT_EQ(p.at(250, 50)[1], 255);
    EXPECT_EQ(p.at(250, 50)[0], 0);
}

// The texture cache makes every texture repeat (for tiling in the 3D view):
// an image's edges must still show its own edge texels, not a line of the
// opposite edge blended in.
TEST_F(GlUi, ImageEdgesDoNotWrapAroundTheirTexture) {
    // Linear filtering with repeat is the pair that can bleed. The centre of pixel 0 falls at 0.5
    // / 100 * 2 = 0.01 texels, almost half a texel before the first centre at 0.5, so a plain
    // sample would take about half its colour from the blue column on the other side.
    const TestTexture texture(kRedLeftBlueRight, GL_LINEAR, GL_REPEAT);
    const GLuint name = texture.name;
    engine::Texture picture("stripes", 2, 2);
    renderer_->set_texture_lookup([&](const engine::Texture*) { return name; });
    const Pixels p = render([&](GlUiRenderer& r) {
        r.image({{0, 0, 100, 100}, &picture, {1, 1, 1, 1}});
    });
    renderer_->set_texture_lookup(nullptr);
    for (int y : {0, 50, 99}) {
        SCOPED_TRACE("row " + std::to_string(y));
        EXPECT_GE(p.at(0, y)[0], 250);
        EXPECT_LE(p.at(0, y)[2], 5);
        EXPECT_LE(p.at(99, y)[0], 5);
        EXPECT_GE(p.at(99, y)[2], 250);
    }
}

// A turned image (a steering wheel) turns about its centre, its picture
// with it: a quarter turn anticlockwise stands a bar on end and brings the
// picture's left edge to the bottom.
TEST_F(GlUi, ATurnedImageTurnsAboutItsCentre) {
    const Pixels bar = render([&](GlUiRenderer& r) {
        engine::UiImageDraw draw;
        // The centre is (160, 100). Turned by 90 degrees, the 160 x 40 bar is 40 wide and 160
        // high, so it covers x 140 to 179 and y 20 to 179.
        draw.rect = {80, 80, 160, 40};
        draw.color = {1, 1, 1, 1};
        draw.rotation = 90;
        r.image(draw);
    });
    const Box lit = box_of(bar, 0);
    EXPECT_NEAR(lit.min_x, 140, 1);
    EXPECT_NEAR(lit.max_x, 179, 1);
    EXPECT_NEAR(lit.min_y, 20, 1);
    EXPECT_NEAR(lit.max_y, 179, 1);

    const TestTexture texture(kRedLeftBlueRight, GL_NEAREST, GL_CLAMP_TO_EDGE);
    const GLuint name = texture.name;
    engine::Texture picture("halves", 2, 2);
    renderer_->set_texture_lookup([&](const engine::Texture*) { return name; });
    const Pixels turned = render([&](GlUiRenderer& r) {
        engine::UiImageDraw draw{{100, 50, 100, 100}, &picture, {1, 1, 1, 1}};
        draw.rotation = 90;
        r.image(draw);
    });
    renderer_->set_texture_lookup(nullptr);
    // The square keeps its place, x 100 to 199 and y 50 to 149, but the red left column now fills
    // the lower half. A clockwise turn would swap the two colours.
    EXPECT_GE(turned.at(150, 60)[0], 250);
    EXPECT_LE(turned.at(150, 60)[2], 5);
    EXPECT_GE(turned.at(150, 140)[2], 250);
    EXPECT_LE(turned.at(150, 140)[0], 5);
}

using gametest::ScratchDir;

void write_file(const fs::path& path, const std::string& bytes) {
    // Binary mode keeps the font's bytes as they are on platforms that translate line ends. The
    // temporary stream closes at the end of the statement, so the file is complete before a
    // renderer opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, which the size assertion in the font
    // test catches.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(GlUi, ABadOrMissingFontFailsInitNamingItAndShapesStillDraw) {
    const std::string font =
        read_bytes(fs::path(UiFonts::kSystemFontFolder) / UiFonts::kRegularFont);
    // Shows that the system's face was read, and that the first 40000 bytes of it are really a cut
    // file.
    ASSERT_GT(font.size(), 100000u);
    const struct {
        const char* what;
        std::string bytes;  // of the regular face; empty: no file
        const char* says;
    } cases[] = {
        {"missing", "", "no font"},
        {"cut short", font.substr(0, 40000), "cannot be read"},
        {"not a font", "<html>not found</html>", "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const fs::path fonts = dir.path() / "fonts";
        fs::create_directories(fonts);
        if (!c.bytes.empty()) write_file(fonts / UiFonts::kRegularFont, c.bytes);
        GlUiRenderer renderer;
        // The broken folder is the only one given, so a good face from elsewhere cannot hide the
        // failure.
        renderer.set_font_folders({fonts});
        std::string why;
        EXPECT_FALSE(renderer.init(&why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_NE(why.find((fonts / UiFonts::kRegularFont).string()), std::string::npos) << why;
        // init() has returned false, yet the renderer is ready: a bad font costs the text only,
        // and begin(), rect() and end() must still work.
        EXPECT_TRUE(renderer.ready());
        EXPECT_FALSE(renderer.has_fonts());
        EXPECT_EQ(measure(renderer, run("Play")), glm::vec2(0, 0));
        const Pixels p = render(renderer, [](GlUiRenderer& r) {
            r.text(text_at({0, 0, kWidth, kHeight}, {run("Play")}));
            r.rect({10, 10, 20, 20}, kGreen);
        });
        EXPECT_TRUE(box_of(p, 0).empty());
        // The 20 x 20 rect and nothing more: 400 green pixels.
        EXPECT_EQ(box_of(p, 1).count, 400);
    }
}

TEST_F(GlUi, TheGamesFontFolderComesBeforeTheSystems) {
    ScratchDir content;
    fs::create_directories(content.path() / "fonts");
    // The game ships a regular face that is really the bold one.
    fs::copy_file(fs::path(UiFonts::kSystemFontFolder) / UiFonts::kBoldFont,
                  content.path() / "fonts" / UiFonts::kRegularFont);
    GlUiRenderer renderer;
    renderer.set_font_folders(UiFonts::font_folders_for({content.path()}));
    std::string why;
    ASSERT_TRUE(renderer.init(&why)) << why;
    // The game's regular file holds the bold face, so plain text here must measure like bold text
    // in the shared renderer, which uses the system's fonts.
    EXPECT_EQ(measure(renderer, run("Garage")), measure(*renderer_, run("Garage", kRed, 24, true)));
    // The game's folder has no italic face, so that one must still come from the system: faces are
    // looked up one by one, not folder by folder.
    EXPECT_EQ(measure(renderer, run("Garage", kRed, 24, false, true)),
              measure(*renderer_, run("Garage", kRed, 24, false, true)));
}

}  // namespace
