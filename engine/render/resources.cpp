/*
 * Turns asset names into files under the content roots and gives the asset library a loader for
 * textures and one for materials. A material load can lead to a texture load: Material::load_file
 * receives find_texture, which goes back through the library. The loaders read the shared root
 * list at each load instead of keeping a copy, so set_roots may come before or after
 * install_loaders.
 */
#include "engine/render/resources.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

std::vector<std::filesystem::path>& root_list() {
    static std::vector<std::filesystem::path> roots;
    return roots;
}

std::unique_ptr<Asset> load_texture(const std::string& name) {
    auto file =
        Resources::find_file(Resources::roots(), "textures", name, Resources::kTextureExtensions);
    // A file that isn't there returns null unmarked; only one that was found but failed to load is
    // marked, so find_texture can tell the two apart.
    if (!file) return nullptr;
    std::unique_ptr<Texture> texture = Texture::load_file(*file);
    if (!texture) AssetLibrary::instance().mark_unreadable(Texture::kAssetKind, name);
    return texture;
}

Material::TextureFind find_texture(const std::string& name) {
    // The load comes first because it is what may set the unreadable mark read on the next line.
    Texture* texture = Resources::load<Texture>(name);
    return {texture, !texture && AssetLibrary::instance().unreadable(Texture::kAssetKind, name)};
}

}  // namespace

// Asset names come from content files and the console: a plain file name,
// never a path that could reach outside the asset folder.
bool Resources::is_plain_name(const std::string& name) {
    // The explicit length 3 keeps the NUL in the set; without it the string would end after the
    // backslash.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void Resources::set_roots(std::vector<std::filesystem::path> roots) {
    root_list() = std::move(roots);
}

const std::vector<std::filesystem::path>& Resources::roots() {
    return root_list();
}

std::optional<std::filesystem::path> Resources::find_file(
    const std::vector<std::filesystem::path>& roots, const std::string& folder,
    const std::string& name, const std::vector<std::string>& extensions) {
    if (!is_plain_name(name)) {
        Log::error("asset name \"" + name + "\" is refused: it must be a plain file name in " +
                   folder + "/");
        return std::nullopt;
    }
    // Roots are the outer loop, so an earlier root wins whatever the extension: x.jpg in the first
    // beats x.png in the second.
    for (const auto& root : roots)
        for (const auto& ext : extensions) {
            std::filesystem::path candidate = root / folder / (name + ext);
            // With an error code, a path that can't be examined counts as not found instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    return std::nullopt;
}

void Resources::install_loaders() {
    AssetLibrary& library = AssetLibrary::instance();
    library.set_loader(Texture::kAssetKind, load_texture);
    library.set_loader(Material::kAssetKind, [](const std::string& name) -> std::unique_ptr<Asset> {
        auto file = find_file(roots(), "materials", name, {".json"});
        if (!file) return nullptr;
        return Material::load_file(*file, find_texture);
    });
}

}  // namespace engine
