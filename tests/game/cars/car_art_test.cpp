// The garage's art (tools/make_car_art.py) as the game uses it: a paint is
// tiled over the body, so its opposite edges must meet without a seam, and a
// rim is tinted by the player's rim colour, so it is grey metal, mostly
// light, each design looking different from the others.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRimDesigns = 14;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    int at(int x, int y, int channel) const {
        const size_t pixel =
            static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        return rgba[pixel * 4 + static_cast<size_t>(channel)];
    }
    // How much the pixels of two columns (or rows) differ, summed over the line.
    long column_step(int a, int b) const {
        long sum = 0;
        for (int y = 0; y < height; ++y)
            for (int c = 0; c < 3; ++c) sum += std::abs(at(a, y, c) - at(b, y, c));
        return sum;
    }
    long row_step(int a, int b) const {
        long sum = 0;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(at(x, a, c) - at(x, b, c));
        return sum;
    }
    bool opaque() const {
        for (size_t i = 3; i < rgba.size(); i += 4)
            if (rgba[i] != 255) return false;
        return true;
    }
};

Picture load(const std::string& name) {
    const fs::path file = fs::path(CARGAME_SOURCE_DIR) / "content/textures" / (name + ".png");
    Picture p;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4);
    if (!pixels) return p;
    p.rgba.assign(pixels,
                  pixels + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    stbi_image_free(pixels);
    return p;
}

std::string rim_name(int design) {
    return "rim_design_" + std::to_string(design);
}

// Nothing is see-through: the body, plate and rim show the whole picture, and
// a rim's corners, never shown, still blend into its edge at a distance.
TEST(CarArt, PicturesHaveTheirSizesAndAreOpaque) {
    struct Case {
        std::string name;
        int width, height;
    };
    std::vector<Case> cases = {
        {"NewTexture", 16, 16},     {"paint_stripes", 256, 256}, {"paint_camo", 256, 256},
        {"paint_flames", 256, 256}, {"paint_checker", 256, 256}, {"paint_carbon", 256, 256},
        {"paint_dots", 256, 256},   {"plate_white", 256, 64},    {"plate_yellow", 256, 64},
    };
    for (int design = 0; design < kRimDesigns; ++design)
        cases.push_back({rim_name(design), 128, 128});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture p = load(c.name);
        ASSERT_FALSE(p.rgba.empty()) << "missing or unreadable";
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_TRUE(p.opaque());
    }
}

// A shape cut off at an edge (drawn without its copy one tile over) makes the
// seam a harder step than any between two neighbouring lines inside the
// picture; an edge of the pattern that falls on the seam, as the checker's
// do, is no harder than the same edges inside.
TEST(CarArt, PaintsWrapWithoutASeam) {
    for (const char* name : {"paint_stripes", "paint_camo", "paint_flames", "paint_checker",
                             "paint_carbon", "paint_dots"}) {
        SCOPED_TRACE(name);
        const Picture p = load(name);
        ASSERT_EQ(p.width, 256);
        ASSERT_EQ(p.height, 256);
        long hardest_column = 0;
        long hardest_row = 0;
        for (int i = 0; i + 1 < 256; ++i) {
            hardest_column = std::max(hardest_column, p.column_step(i, i + 1));
            hardest_row = std::max(hardest_row, p.row_step(i, i + 1));
        }
        EXPECT_LE(p.column_step(255, 0), hardest_column) << "left and right edges";
        EXPECT_LE(p.row_step(255, 0), hardest_row) << "top and bottom edges";
    }
}

TEST(CarArt, RimsAreDistinctMostlyLightGreyMetal) {
    std::vector<Picture> rims;
    for (int design = 0; design < kRimDesigns; ++design) {
        SCOPED_TRACE(rim_name(design));
        rims.push_back(load(rim_name(design)));
        const Picture& p = rims.back();
        ASSERT_EQ(p.width, 128);
        ASSERT_EQ(p.height, 128);
        int inside = 0;
        int light = 0;
        int most_coloured = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const int r = p.at(x, y, 0), g = p.at(x, y, 1), b = p.at(x, y, 2);
                most_coloured = std::max(most_coloured, std::max({r, g, b}) - std::min({r, g, b}));
                if (std::hypot(x + 0.5 - 64, y + 0.5 - 64) >= 64) continue;
                ++inside;
                light += (r + g + b) / 3 > 128;
            }
        // The tint gives the colour: a hue of the picture's own would shift it.
        EXPECT_LE(most_coloured, 2);
        EXPECT_GE(light * 2, inside) << "the face should be mostly light metal";
        EXPECT_GT(p.at(64, 64, 0), 200) << "the hub is metal";
    }
    // Two designs whose pixels differ this little on average look the same
    // in the shop.
    for (int a = 0; a < kRimDesigns; ++a)
        for (int b = a + 1; b < kRimDesigns; ++b) {
            long difference = 0;
            for (size_t i = 0; i < rims[a].rgba.size(); ++i)
                difference += std::abs(rims[a].rgba[i] - rims[b].rgba[i]);
            EXPECT_GT(difference / static_cast<long>(rims[a].rgba.size()), 8)
                << rim_name(a) << " and " << rim_name(b) << " look alike";
        }
}

}  // namespace
