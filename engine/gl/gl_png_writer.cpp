#include "engine/gl/gl_png_writer.h"

#include <stb/stb_image_write.h>

#include "engine/core/safe_file.h"

namespace engine {

namespace {

void append_bytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}

}  // namespace

bool write_png(const GlImage& image, const std::filesystem::path& path, std::string* why) {
    const size_t expected =
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        if (why) *why = "there is no finished frame to write to " + path.string();
        return false;
    }
    // Encoded whole in memory first, so the file is either the old one or the
    // whole new picture, and no link planted at its name is followed.
    std::string png;
    if (!stbi_write_png_to_func(append_bytes, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        if (why) *why = "cannot encode the PNG file " + path.string();
        return false;
    }
    return SafeFile::replace(path, png, why);
}

}  // namespace engine
