#pragma once
// The UI's font: DejaVu Sans in regular, bold and oblique, each found in the
// first of the font folders that has its file, with every glyph the game's
// text is likely to hold baked at FontFace::kBakedSizes into one atlas of
// coverage bytes. Made once, without GL: text layout measures with it in a
// headless run, and the GL side uploads the atlas and draws from it.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/ui_draw.h"
#include "engine/ui/font_face.h"

namespace engine {

class UiFonts {
  public:
    static constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* kRegularFont = "DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";
    static constexpr const char* kItalicFont = "DejaVuSans-Oblique.ttf";
    // A font file larger than this is refused unread: the faces take under 1 MB.
    static constexpr size_t kMaxFontBytes = size_t{32} << 20;
    // The tallest atlas when no GL limit is given: what any GPU of this
    // decade takes.
    static constexpr int kDefaultAtlasLimit = 16384;

    // The game's own fonts (`fonts/` of each content folder, in order) first,
    // then the system's.
    static std::vector<std::filesystem::path> font_folders_for(
        const std::vector<std::filesystem::path>& content_roots);

    // Reads the three faces from `folders` and bakes them into an atlas no
    // taller than `max_atlas_height`; false (and *why, naming the paths
    // tried or the file that cannot be read) when it cannot, and then no
    // text has a size.
    bool load(const std::vector<std::filesystem::path>& folders,
              int max_atlas_height = kDefaultAtlasLimit, std::string* why = nullptr);
    bool loaded() const { return loaded_; }

    // The face of a style (no bold oblique face: bold reads as the stronger
    // emphasis), at the style's size (positive).
    const FontFace& face_of(const TextStyle& style) const;
    SizedFace sized(const TextStyle& style) const;

    // One coverage byte per texel, row by row, the first row at v = 0.
    const std::vector<unsigned char>& atlas_pixels() const { return atlas_pixels_; }
    glm::ivec2 atlas_size() const { return atlas_size_; }
    // Once the atlas is uploaded its bytes need not stay in memory.
    void drop_atlas_pixels();

  private:
    std::array<FontFace, 3> faces_;  // regular, bold, italic
    std::vector<unsigned char> atlas_pixels_;
    glm::ivec2 atlas_size_{0, 0};
    bool loaded_ = false;
};

}  // namespace engine
