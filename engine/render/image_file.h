#pragma once
// A content image (PNG or JPEG) read without trusting it: the file only when
// it is a regular one within a bound, and the picture's size taken from its
// header and checked before a pixel is decoded, so a small file claiming a
// huge picture costs nothing.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class ImageFile {
  public:
    // The largest shipped image is under 40 KB; even a 4096 x 4096 photo
    // stays well under this.
    static constexpr size_t kMaxBytes = size_t{16} * 1024 * 1024;
    // Decoded as RGBA, a 4096 x 4096 image already takes 64 MB (and is as
    // large as phones' GPUs take); a 1 MB file of 16000 x 16000 pixels took
    // 2.45 GB to decode and upload.
    static constexpr int kMaxSide = 4096;

    struct Size {
        int width = 0;
        int height = 0;
    };

    struct FreePixels {
        void operator()(unsigned char* pixels) const;
    };
    // RGBA8, the top row first.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::unique_ptr<unsigned char, FreePixels> rgba;
    };

    // The picture's size; nullopt with *why worded to follow the file's name
    // ("is larger than the 16 MB an image may take", "cannot be read as an
    // image (bad IHDR len)", "is 16000 x 16000 pixels, more than 4096 on a side").
    static std::optional<Size> read_size(const std::filesystem::path& path, std::string* why);
    // Every pixel; nullopt with *why as above.
    static std::optional<Pixels> decode(const std::filesystem::path& path, std::string* why);
};

}  // namespace engine
