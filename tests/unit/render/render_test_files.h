/*
 * Gives each render test its own directory and fills it with encoded files, so that loaders read
 * from a real disk. The writers create missing parent folders first, so a test can name a nested
 * path directly. A TempDir has to outlive each use of the paths below it, because its destructor
 * deletes the whole tree.
 */
#pragma once
// Scratch folders and small image files for the render tests.

#include <stb/stb_image_write.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace render_test {

namespace fs = std::filesystem;

// Not copyable, since two owners of one path would both delete it.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("cargame-render-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

inline void write_text(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline void write_png(const fs::path& p, int width, int height) {
    fs::create_directories(p.parent_path());
    // Three bytes per pixel: a 4 by 3 image takes 36 bytes, in rows of 12.
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3), 200);
    stbi_write_png(p.c_str(), width, height, 3, pixels.data(), width * 3);
}

inline void write_jpg(const fs::path& p, int width, int height) {
    fs::create_directories(p.parent_path());
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3), 90);
    stbi_write_jpg(p.c_str(), width, height, 3, pixels.data(), 90);
}

}  // namespace render_test
