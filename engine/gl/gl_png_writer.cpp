/*
 * Hands a frame's pixels to stb_image_write as a four-channel PNG once their count is known to
 * match the stated size.
 */
#include "engine/gl/gl_png_writer.h"

#include <stb/stb_image_write.h>

namespace engine {

bool write_png(const GlImage& image, const std::filesystem::path& path, std::string* why) {
    const size_t expected =
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    // stb is given no buffer length, so a short buffer would be read past its end.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        if (why) *why = "there is no finished frame to write to " + path.string();
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        if (why) *why = "cannot write the PNG file " + path.string();
        return false;
    }
    return true;
}

}  // namespace engine
