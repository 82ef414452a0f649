#pragma once
// Image files the tests need and cannot afford to draw: a PNG whose header
// claims a picture of any size (16000 x 16000 costs 33 bytes, not 1 GB).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace gametest {

inline void write_png_header(const std::filesystem::path& file, uint32_t width, uint32_t height) {
    std::filesystem::create_directories(file.parent_path());
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    auto big_endian = [&bytes](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    big_endian(13);
    bytes += "IHDR";
    big_endian(width);
    big_endian(height);
    bytes += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, not interlaced
    big_endian(0);                                    // the checksum, which readers skip
    std::ofstream(file, std::ios::binary) << bytes;
}

// A file of `size` bytes that takes no room on disk.
inline void write_sparse_file(const std::filesystem::path& file, uintmax_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).close();
    std::filesystem::resize_file(file, size);
}

}  // namespace gametest
