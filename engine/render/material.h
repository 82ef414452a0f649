#pragma once
// A material: colour, main texture, texture offset and tiling. Materials are shared:
// every renderer pointing at one shows a change made to it. A renderer that
// needs its own asks MeshRenderer::material() for a copy.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/type_registry.h"

namespace engine {

class Texture;

class Material : public Asset {
  public:
    using Base = void;
    static constexpr const char* kTypeName = "Material";
    static constexpr const char* kAssetKind = "material";
    static void describe(TypeInfo<Material>& t);

    // What a texture name comes to: the texture; or none, and whether its
    // file is there but unreadable (already reported: the material draws
    // untextured) rather than missing (a mistake in the material file).
    struct TextureFind {
        Texture* texture = nullptr;
        bool unreadable = false;
    };
    using TextureLookup = std::function<TextureFind(const std::string& name)>;

    // A material file is a few lines; anything near this is not one.
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    explicit Material(std::string name) : Asset(std::move(name)) {}
    const char* asset_kind() const override { return kAssetKind; }

    // Reads {"color": [r, g, b, a], "main_texture": "name", "texture_offset": [x, y],
    // "texture_tiling": [x, y]} (every key optional). Each problem is logged with the file and the
    // key, and a material with any problem is not made; an unreadable texture is no problem of
    // the material's. The name is the file stem.
    static std::unique_ptr<Material> load_file(const std::filesystem::path& path,
                                               const TextureLookup& texture_lookup);

    std::unique_ptr<Material> clone(std::string new_name) const;

    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    Texture* main_texture() const { return main_texture_; }
    void set_main_texture(Texture* t) { main_texture_ = t; }
    const glm::vec2& texture_offset() const { return texture_offset_; }
    void set_texture_offset(const glm::vec2& o) { texture_offset_ = o; }
    // How many times the texture repeats across the mesh's texture coordinates;
    // applied before the offset.
    const glm::vec2& texture_tiling() const { return texture_tiling_; }
    void set_texture_tiling(const glm::vec2& t) { texture_tiling_ = t; }

  private:
    Color color_;
    Texture* main_texture_ = nullptr;
    glm::vec2 texture_offset_{0, 0};
    glm::vec2 texture_tiling_{1, 1};
};

}  // namespace engine
