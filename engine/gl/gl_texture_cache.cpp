/*
 * Turns a texture asset's image file into a GL texture once and answers later requests from a map
 * keyed by path. Both prepare() and find() fill that map through upload(), which decodes, flips,
 * sends and scans the pixels. A failed upload is stored too, as 0, so the file is neither decoded
 * nor reported again. The GL context must be current for uploads and when the cache is destroyed
 * with textures in it.
 */
#include "engine/gl/gl_texture_cache.h"

#include "engine/gl/gl_api.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image_file.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// stb_image gives the top row first; texture coordinates put v = 0 at the
// bottom, so the rows are reversed before the upload.
void flip_rows(unsigned char* pixels, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> scratch(row);
    // Swaps rows from the outside in; with height 5, rows 0 and 4 then 1 and 3 trade places and
    // row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* top = pixels + static_cast<size_t>(y) * row;
        unsigned char* bottom = pixels + static_cast<size_t>(height - 1 - y) * row;
        std::copy(top, top + row, scratch.begin());
        std::copy(bottom, bottom + row, top);
        std::copy(scratch.begin(), scratch.end(), bottom);
    }
}

bool all_opaque(const unsigned char* pixels, int width, int height) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Stops at the first alpha below 255, so only a fully opaque image is scanned to its end.
    for (size_t i = 0; i < count; ++i)
        if (pixels[i * 4 + 3] != 255) return false;
    return true;
}

}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [path, id] : textures_) {
        if (id) glDeleteTextures(1, &id);
    }
}

void GlTextureCache::prepare(const Texture& texture) {
    if (!textures_.contains(texture.path().string()))
        textures_[texture.path().string()] = upload(texture);
}

unsigned GlTextureCache::find(const Texture& texture) {
    const std::string key = texture.path().string();
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    Log::warning("texture \"" + texture.name() +
                 "\" was not prepared when content loaded: uploading it now");
    return textures_[key] = upload(texture);
}

unsigned GlTextureCache::upload(const Texture& texture) {
    const std::string file = texture.path().string();
    if (file.empty()) {
        Log::error("texture \"" + texture.name() + "\" has no image file: it draws untextured");
        return 0;
    }
    std::string why;
    const std::optional<ImageFile::Pixels> image = ImageFile::decode(texture.path(), &why);
    if (!image) {
        Log::warning("texture " + file + " " + why + ": it draws untextured");
        return 0;
    }
    const int width = image->width;
    const int height = image->height;
    unsigned char* pixels = image->rgba.get();
    // Works in place on the decoded buffer, which glTexImage2D copies before `image` frees it.
    flip_rows(pixels, width, height);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Only real names get in, so opaque(0) is false for a failed texture.
    if (all_opaque(pixels, width, height)) opaque_.insert(id);
    // Needs level 0 in place; the mipmap filter below would leave the texture incomplete without
    // these levels.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Unbinds rather than restoring the earlier binding, so a find() in mid-draw means binding
    // again.
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

}  // namespace engine
