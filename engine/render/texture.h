#pragma once
// An image of content/textures. Headless runs need only its name and size;
// the GL backend reads the pixels from `path` when a scene using it loads.

#include <filesystem>
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/type_registry.h"

namespace engine {

class Texture : public Asset {
  public:
    using Base = void;
    static constexpr const char* kTypeName = "Texture";
    static constexpr const char* kAssetKind = "texture";
    static void describe(TypeInfo<Texture>& t);

    Texture(std::string name, int32_t width, int32_t height, std::filesystem::path path = {});
    const char* asset_kind() const override { return kAssetKind; }

    // Reads the size from a PNG or JPEG header; nullptr (with one warning
    // naming the file) when it is missing, not an image, or too large (see
    // ImageFile). The name is the file stem.
    static std::unique_ptr<Texture> load_file(const std::filesystem::path& path);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    int32_t width_;
    int32_t height_;
    std::filesystem::path path_;
};

}  // namespace engine
