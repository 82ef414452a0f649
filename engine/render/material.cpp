/*
 * Builds a Material from a JSON file and copies existing ones. load_file reads the bytes within a
 * bound, parses them and gives the document to a MaterialReader, which fills a fresh Material key
 * by key. A bad key is logged without stopping the loop, so one load reports the trouble with
 * every key, and the reader's flag then decides whether the material is returned or dropped.
 * Textures are found through the caller's lookup and held as plain pointers, which the material
 * does not free.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

using nlohmann::json;

// Exactly N finite numbers, or false.
template <size_t N>
bool read_numbers(const json& v, std::array<float, N>& out) {
    if (!v.is_array() || v.size() != N) return false;
    for (size_t i = 0; i < N; ++i) {
        // A failure here can leave out partly filled: [1, 2, "x", 1] writes 1 and 2 before
        // returning false, so callers use out only after true.
        if (!v[i].is_number()) return false;
        const double d = v[i].get<double>();
        if (!std::isfinite(d)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Serves one document: once a problem clears ok_ nothing sets it again, so a second read on the
// same reader would inherit the first one's failure.
class MaterialReader {
  public:
    MaterialReader(std::string file, const Material::TextureLookup& lookup)
        : file_(std::move(file)), lookup_(lookup) {}

    bool read(const json& doc, Material& m) {
        if (!doc.is_object()) {
            Log::error("material " + file_ + ": the file must hold one JSON object");
            return false;
        }
        // json keeps its keys sorted, so problems are logged in alphabetical order, not file
        // order. A key that is absent leaves the Material's default, so {} gives an untextured
        // material with tiling (1, 1).
        for (const auto& [key, value] : doc.items()) {
            if (key == "color") {
                read_color(value, m);
            } else if (key == "main_texture") {
                read_texture(value, m);
            } else if (key == "texture_offset") {
                read_offset(value, m);
            } else if (key == "texture_tiling") {
                read_tiling(value, m);
            } else {
                problem(key,
                        "is not a material key (color, main_texture, texture_offset, "
                        "texture_tiling)");
            }
        }
        return ok_;
    }

  private:
    void problem(const std::string& key, const std::string& text) {
        Log::error("material " + file_ + ": \"" + key + "\" " + text);
        ok_ = false;
    }

    void read_color(const json& v, Material& m) {
        std::array<float, 4> c{};
        // The range test runs only when all four numbers were read; 0 and 1 themselves pass, while
        // [1, 0.5, 0, 2] is refused for its 2.
        if (!read_numbers(v, c) ||
            std::any_of(c.begin(), c.end(), [](float x) { return x < 0 || x > 1; })) {
            problem("color", "must be [r, g, b, a] with each channel from 0 to 1");
            return;
        }
        m.set_color({c[0], c[1], c[2], c[3]});
    }

    void read_texture(const json& v, Material& m) {
        // null is a valid way to ask for no texture and never reaches the lookup.
        if (v.is_null()) {
            m.set_main_texture(nullptr);
            return;
        }
        if (!v.is_string()) {
            problem("main_texture", "must be the name of a texture");
            return;
        }
        const auto name = v.get<std::string>();
        // Calling an empty std::function throws, so with no lookup given a name counts as not
        // found.
        const Material::TextureFind found = lookup_ ? lookup_(name) : Material::TextureFind{};
        if (!found.texture && !found.unreadable) {
            problem("main_texture", "names the texture \"" + name + "\", which does not exist");
            return;
        }
        m.set_main_texture(found.texture);
    }

    void read_offset(const json& v, Material& m) {
        std::array<float, 2> o{};
        if (!read_numbers(v, o)) {
            problem("texture_offset", "must be [x, y]");
            return;
        }
        // Offsets have no range limit: [-0.25, 3] is accepted as it stands.
        m.set_texture_offset({o[0], o[1]});
    }

    void read_tiling(const json& v, Material& m) {
        std::array<float, 2> t{};
        if (!read_numbers(v, t)) {
            problem("texture_tiling", "must be [x, y]");
            return;
        }
        m.set_texture_tiling({t[0], t[1]});
    }

    std::string file_;
    // Held by reference, so the lookup must outlive the reader; load_file uses the reader as a
    // temporary within one expression.
    const Material::TextureLookup& lookup_;
    bool ok_ = true;
};

}  // namespace

void Material::describe(TypeInfo<Material>& t) {
    t.read_only<std::string>("name", [](const Material& m) { return m.name(); });
    t.field("color", &Material::color_);
    t.field("main_texture", &Material::main_texture_);
    t.field("texture_offset", &Material::texture_offset_);
    t.field("texture_tiling", &Material::texture_tiling_);
}

std::unique_ptr<Material> Material::load_file(const std::filesystem::path& path,
                                              const TextureLookup& texture_lookup) {
    const std::string file = path.string();
    const BoundedFile::Read read = BoundedFile::read(path, kMaxFileBytes);
    if (!read) {
        Log::error("material " + file + " " +
                   BoundedFile::trouble(read, kMaxFileBytes, "a material file"));
        return nullptr;
    }
    json doc;
    try {
        doc = json::parse(read.bytes);
    } catch (const json::parse_error& e) {
        Log::error("material " + file + ": not valid JSON (" + e.what() + ")");
        return nullptr;
    }
    // stem drops only the last extension: red.json gives "red", red.matt.json gives "red.matt".
    auto m = std::make_unique<Material>(path.stem().string());
    // On failure the half-filled material is destroyed here and no caller sees it.
    if (!MaterialReader(file, texture_lookup).read(doc, *m)) return nullptr;
    return m;
}

std::unique_ptr<Material> Material::clone(std::string new_name) const {
    auto m = std::make_unique<Material>(std::move(new_name));
    // Copied field by field, so a field added to Material must be added here too, or clones get
    // its default. The texture pointer is shared, not the texture duplicated.
    m->color_ = color_;
    m->main_texture_ = main_texture_;
    m->texture_offset_ = texture_offset_;
    m->texture_tiling_ = texture_tiling_;
    return m;
}

}  // namespace engine
