#pragma once
// Assets by name from the content folders, through the AssetLibrary:
// Resources::load<Material>("Car_red"). install_loaders() teaches the library
// to read materials (materials/<name>.json) and textures (textures/<name>.png
// or .jpg) from the roots, searched in order. A texture file that is there but
// unreadable is warned about once and marked unreadable: a material or a
// field naming it goes untextured. Sound clips are read by the audio
// layer's install_clip_loader(roots), which this layer does not depend on;
// load<AudioClip> works here once that is installed.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

class Resources {
  public:
    // The image files a texture name may have, tried in this order.
    static inline const std::vector<std::string> kTextureExtensions{".png", ".jpg"};

    template <class T>
    static T* load(const std::string& name) {
        return dynamic_cast<T*>(AssetLibrary::instance().find(T::kAssetKind, name));
    }

    static void set_roots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& roots();
    static void install_loaders();

    // The first <root>/<folder>/<name><extension> that exists, trying each
    // extension per root. A name that is not a plain file name (a path, "..")
    // is refused with an error.
    static std::optional<std::filesystem::path> find_file(
        const std::vector<std::filesystem::path>& roots, const std::string& folder,
        const std::string& name, const std::vector<std::string>& extensions);
    // Not empty, not "." or "..", and without "/", "\\" or NUL.
    static bool is_plain_name(const std::string& name);
};

}  // namespace engine
