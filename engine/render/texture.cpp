/*
 * Represents an image by its name, size and path without decoding its pixels. load_file probes the
 * file with stb_image and builds the Texture only if that succeeds.
 */
#include "engine/render/texture.h"

#include <stb/stb_image.h>

#include "engine/core/log.h"

namespace engine {

void Texture::describe(TypeInfo<Texture>& t) {
    t.read_only<std::string>("name", [](const Texture& x) { return x.name(); });
    t.read_only<int32_t>("width", &Texture::width);
    t.read_only<int32_t>("height", &Texture::height);
}

Texture::Texture(std::string name, int32_t width, int32_t height, std::filesystem::path path)
    : Asset(std::move(name)), width_(width), height_(height), path_(std::move(path)) {}

std::unique_ptr<Texture> Texture::load_file(const std::filesystem::path& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Zero covers both a file that cannot be opened and one in no format stb_image knows; the
    // logged reason tells them apart.
    if (!stbi_info(path.c_str(), &width, &height, &channels)) {
        Log::error("texture " + path.string() + ": cannot read it as an image (" +
                   stbi_failure_reason() + ")");
        return nullptr;
    }
    return std::make_unique<Texture>(path.stem().string(), width, height, path);
}

}  // namespace engine
