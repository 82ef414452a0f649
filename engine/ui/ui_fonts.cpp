#include "engine/ui/ui_fonts.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cstdint>

#include "engine/core/bounded_file.h"
#include "engine/core/utf8.h"

namespace engine {

// A namespace of its own rather than an anonymous one: a batched build puts
// these helpers beside the other UI files'.
namespace ui_fonts {

// Between glyphs, so linear filtering of a scaled glyph never reads a neighbour.
constexpr int kGlyphPadding = 2;
constexpr int kAtlasWidth = 2048;

// Printable ASCII and Latin-1, and the punctuation and signs text is likely to hold.
std::vector<char32_t> wanted_codepoints() {
    std::vector<char32_t> out;
    for (char32_t c = 32; c < 127; ++c) out.push_back(c);
    for (char32_t c = 160; c < 256; ++c) out.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC})
        out.push_back(c);
    out.push_back(Utf8::kReplacement);
    return out;
}

uint32_t read_be(const std::string& data, size_t at, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
    return v;
}

// stb_truetype trusts the file it is given: a truncated or foreign file
// would make it read past the end. A single TrueType or OpenType font whose
// tables all lie within the file is safe to hand it.
bool font_tables_fit(const std::string& data) {
    if (data.size() < 12) return false;
    const uint32_t version = read_be(data, 0, 4);
    if (version != 0x00010000 && version != 0x74727565 /* true */ &&
        version != 0x4F54544F /* OTTO */)
        return false;
    const size_t tables = read_be(data, 4, 2);
    if (12 + 16 * tables > data.size()) return false;
    for (size_t t = 0; t < tables; ++t) {
        const uint64_t offset = read_be(data, 12 + 16 * t + 8, 4);
        const uint64_t length = read_be(data, 12 + 16 * t + 12, 4);
        if (offset + length > data.size()) return false;
    }
    return true;
}

// A font file while it is read and baked: stbtt_fontinfo points into `bytes`.
struct Source {
    std::string bytes;
    stbtt_fontinfo info{};
    std::vector<std::vector<stbtt_packedchar>> packed;  // per baked size, per codepoint
};

const unsigned char* font_data(const Source& source) {
    return reinterpret_cast<const unsigned char*>(source.bytes.data());
}

// Reads the metrics and which of the wanted characters the face has.
bool open_face(Source& source, FontFace& face, const std::filesystem::path& path,
               std::string* why) {
    if (!font_tables_fit(source.bytes) || !stbtt_InitFont(&source.info, font_data(source), 0)) {
        if (why) *why = "the font " + path.string() + " cannot be read";
        return false;
    }
    int ascent = 0, descent = 0, line_gap = 0;
    stbtt_GetFontVMetrics(&source.info, &ascent, &descent, &line_gap);
    std::vector<int> codepoints;
    for (char32_t cp : wanted_codepoints())
        if (stbtt_FindGlyphIndex(&source.info, static_cast<int>(cp)) != 0)
            codepoints.push_back(static_cast<int>(cp));
    if (codepoints.empty() || codepoints.front() != ' ' || ascent <= descent) {
        if (why) *why = "the font " + path.string() + " has no Latin letters";
        return false;
    }
    face = FontFace(ascent, descent, line_gap, std::move(codepoints));
    return true;
}

// The first of the font folders that holds `file`. A file there that cannot
// be read is passed over like a missing one, and named.
bool load_face(const std::vector<std::filesystem::path>& folders, const char* file, Source& source,
               FontFace& face, std::string* why) {
    std::string tried;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path path = folder / file;
        BoundedFile::Read read = BoundedFile::read(path, UiFonts::kMaxFontBytes);
        if (read && !read.bytes.empty()) {
            source.bytes = std::move(read.bytes);
            return open_face(source, face, path, why);
        }
        tried += (tried.empty() ? "" : ", ") + path.string();
        if (!read && read.state != BoundedFile::State::Missing)
            tried += " (" + BoundedFile::trouble(read, UiFonts::kMaxFontBytes, "a font") + ")";
    }
    if (why) *why = std::string("no font ") + file + " (tried " + tried + ")";
    return false;
}

// One pack range per baked size of each face, into the sources' tables.
std::vector<std::vector<stbtt_pack_range>> pack_ranges(std::array<Source, 3>& sources,
                                                       const std::array<FontFace, 3>& faces) {
    std::vector<std::vector<stbtt_pack_range>> out;
    for (size_t f = 0; f < faces.size(); ++f) {
        const std::vector<int>& codepoints = faces[f].codepoints();
        sources[f].packed.assign(FontFace::kBakedSizes.size(),
                                 std::vector<stbtt_packedchar>(codepoints.size()));
        std::vector<stbtt_pack_range>& ranges = out.emplace_back();
        for (size_t s = 0; s < FontFace::kBakedSizes.size(); ++s) {
            stbtt_pack_range range{};
            range.font_size = FontFace::kBakedSizes[s];
            // stb_truetype reads the codepoints only.
            range.array_of_unicode_codepoints = const_cast<int*>(codepoints.data());
            range.num_chars = static_cast<int>(codepoints.size());
            range.chardata_for_range = sources[f].packed[s].data();
            ranges.push_back(range);
        }
    }
    return out;
}

// Rows the atlas needs: the glyph boxes' area with room for the packing's
// waste, in a power of two.
int atlas_height(std::array<Source, 3>& sources,
                 std::vector<std::vector<stbtt_pack_range>>& ranges) {
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, nullptr, kAtlasWidth, 1, 0, kGlyphPadding, nullptr)) return 0;
    double area = 0;
    for (size_t f = 0; f < sources.size(); ++f) {
        size_t glyphs = 0;
        for (const stbtt_pack_range& range : ranges[f])
            glyphs += static_cast<size_t>(range.num_chars);
        std::vector<stbrp_rect> rects(glyphs);
        const int n =
            stbtt_PackFontRangesGatherRects(&context, &sources[f].info, ranges[f].data(),
                                            static_cast<int>(ranges[f].size()), rects.data());
        for (int i = 0; i < n; ++i)
            area += static_cast<double>(rects[static_cast<size_t>(i)].w) *
                    rects[static_cast<size_t>(i)].h;
    }
    stbtt_PackEnd(&context);
    int height = 256;
    while (height < area * 1.15 / kAtlasWidth) height *= 2;
    return height;
}

BakedGlyph baked_glyph(const stbtt_packedchar& p) {
    return {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2};
}

}  // namespace ui_fonts

std::vector<std::filesystem::path> UiFonts::font_folders_for(
    const std::vector<std::filesystem::path>& content_roots) {
    std::vector<std::filesystem::path> folders;
    for (const std::filesystem::path& root : content_roots) folders.push_back(root / "fonts");
    folders.push_back(kSystemFontFolder);
    return folders;
}

bool UiFonts::load(const std::vector<std::filesystem::path>& folders, int max_atlas_height,
                   std::string* why) {
    using namespace ui_fonts;
    static constexpr const char* kFiles[] = {kRegularFont, kBoldFont, kItalicFont};
    *this = UiFonts();
    std::array<Source, 3> sources;
    for (size_t f = 0; f < faces_.size(); ++f)
        if (!load_face(folders, kFiles[f], sources[f], faces_[f], why)) {
            faces_ = {};
            return false;
        }
    auto ranges = pack_ranges(sources, faces_);
    for (int height = atlas_height(sources, ranges); height > 0 && height <= max_atlas_height;
         height *= 2) {
        std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasWidth) *
                                          static_cast<size_t>(height));
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, pixels.data(), kAtlasWidth, height, 0, kGlyphPadding,
                             nullptr))
            break;
        bool packed = true;
        for (size_t f = 0; f < sources.size() && packed; ++f)
            packed = stbtt_PackFontRanges(&context, font_data(sources[f]), 0, ranges[f].data(),
                                          static_cast<int>(ranges[f].size())) != 0;
        stbtt_PackEnd(&context);
        if (!packed) continue;
        for (size_t f = 0; f < faces_.size(); ++f) {
            auto& baked = faces_[f].baked();
            for (const std::vector<stbtt_packedchar>& size : sources[f].packed) {
                std::vector<BakedGlyph>& glyphs = baked.emplace_back();
                for (const stbtt_packedchar& p : size) glyphs.push_back(baked_glyph(p));
            }
        }
        atlas_pixels_ = std::move(pixels);
        atlas_size_ = {kAtlasWidth, height};
        loaded_ = true;
        return true;
    }
    if (why) *why = "the glyphs of the UI fonts do not fit in a texture";
    faces_ = {};
    return false;
}

const FontFace& UiFonts::face_of(const TextStyle& style) const {
    if (style.bold) return faces_[1];
    return style.italic ? faces_[2] : faces_[0];
}

SizedFace UiFonts::sized(const TextStyle& style) const {
    return face_of(style).sized(static_cast<float>(style.size));
}

void UiFonts::drop_atlas_pixels() {
    atlas_pixels_.clear();
    atlas_pixels_.shrink_to_fit();
}

}  // namespace engine
