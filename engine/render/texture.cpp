/*
 * Describes a texture by its name, size and path, without keeping any pixels; load_file builds one
 * only once the image's size could be read.
 */
#include "engine/render/texture.h"

#include "engine/core/log.h"
#include "engine/render/image_file.h"

namespace engine {

void Texture::describe(TypeInfo<Texture>& t) {
    t.read_only<std::string>("name", [](const Texture& x) { return x.name(); });
    t.read_only<int32_t>("width", &Texture::width);
    t.read_only<int32_t>("height", &Texture::height);
}

Texture::Texture(std::string name, int32_t width, int32_t height, std::filesystem::path path)
    : Asset(std::move(name)), width_(width), height_(height), path_(std::move(path)) {}

std::unique_ptr<Texture> Texture::load_file(const std::filesystem::path& path) {
    std::string why;
    const std::optional<ImageFile::Size> size = ImageFile::read_size(path, &why);
    if (!size) {
        // The reason from read_size follows the path directly, so it has to read as the rest of
        // that sentence.
        Log::warning("texture " + path.string() + " " + why + ": it draws untextured");
        return nullptr;
    }
    // stem() drops only the last extension: "road.big.png" is named "road.big".
    return std::make_unique<Texture>(path.stem().string(), size->width, size->height, path);
}

}  // namespace engine
