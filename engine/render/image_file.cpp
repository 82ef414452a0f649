/*
 * Checks a picture by its header before decoding it, working from one in-memory copy of the file.
 * checked_bytes does the shared part: read_size keeps just the size it finds, while decode passes
 * the very bytes that were checked on to stb. Failures come back as nullopt with the reason
 * written through why, which must not be null.
 */
#include "engine/render/image_file.h"

#include <stb/stb_image.h>

#include "engine/core/bounded_file.h"

namespace engine {

namespace {

// The decoder does not always say why.
std::string unreadable() {
    // stb keeps only its latest failure, so this must run right after the stb call that failed.
    const char* reason = stbi_failure_reason();
    const std::string text = "cannot be read as an image";
    return reason && *reason ? text + " (" + reason + ")" : text;
}

// The file's bytes once they hold a picture of a size a texture may have.
std::optional<std::string> checked_bytes(const std::filesystem::path& path, ImageFile::Size& size,
                                         std::string* why) {
    BoundedFile::Read file = BoundedFile::read(path, ImageFile::kMaxBytes);
    if (!file) {
        *why = BoundedFile::trouble(file, ImageFile::kMaxBytes, "an image");
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(file.bytes.data());
    // The 16 MB bound, 16777216 bytes, keeps this cast to int from overflowing.
    const int length = static_cast<int>(file.bytes.size());
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &size.width, &size.height, &channels)) {
        *why = unreadable();
        return std::nullopt;
    }
    if (size.width > ImageFile::kMaxSide || size.height > ImageFile::kMaxSide) {
        *why = "is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
               " pixels, more than " + std::to_string(ImageFile::kMaxSide) + " on a side";
        return std::nullopt;
    }
    // bytes is a member of a local, so without the move it would be copied.
    return std::move(file.bytes);
}

}  // namespace

// stb allocated the pixels, so its own free function must release them.
void ImageFile::FreePixels::operator()(unsigned char* pixels) const {
    stbi_image_free(pixels);
}

std::optional<ImageFile::Size> ImageFile::read_size(const std::filesystem::path& path,
                                                    std::string* why) {
    Size size;
    if (!checked_bytes(path, size, why)) return std::nullopt;
    return size;
}

std::optional<ImageFile::Pixels> ImageFile::decode(const std::filesystem::path& path,
                                                   std::string* why) {
    Size size;
    const std::optional<std::string> bytes = checked_bytes(path, size, why);
    if (!bytes) return std::nullopt;
    Pixels out;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so a 2 x 2 grey image still gives 16
    // bytes.
    out.rgba.reset(stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                         static_cast<int>(bytes->size()), &out.width, &out.height,
                                         &channels, 4));
    if (!out.rgba) {
        *why = unreadable();
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
