#pragma once
// Texture assets as GL textures, keyed by their image file: the pixels are read
// once (through ImageFile, so within its bounds), repeated, mipmapped. A file
// that cannot be read is reported once and draws untextured.

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Texture;

class GlTextureCache {
  public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Uploads one texture now unless it is already there.
    void prepare(const Texture& texture);
    // The GL texture of the asset; one not prepared is uploaded now with a
    // warning. 0 when its image cannot be read.
    unsigned find(const Texture& texture);
    // Every pixel of the GL texture is fully opaque.
    bool opaque(unsigned id) const { return opaque_.contains(id); }

  private:
    // The GL texture, or 0 with one error naming the file.
    unsigned upload(const Texture& texture);

    std::unordered_map<std::string, unsigned> textures_;  // by image path
    std::unordered_set<unsigned> opaque_;
};

}  // namespace engine
