// A screenshot replaces whatever stands at its name, so a link planted there
// (or at the temporary name beside it) leaves the file it points at alone.

#include "engine/gl/gl_png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PngWriter, LinksPlantedAtTheNamesAreReplacedNotWrittenThrough) {
    const cargame::TempFolder dir("cargame-png-test-");
    const fs::path victim = dir.path() / "victim.txt";
    std::ofstream(victim) << "precious";
    const fs::path shot = dir.path() / "shot.png";
    fs::create_symlink(victim, shot);
    fs::create_symlink(victim, dir.path() / "shot.png.tmp");
    engine::GlImage image;
    image.width = 2;
    image.height = 1;
    image.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    std::string why;
    ASSERT_TRUE(engine::write_png(image, shot, &why)) << why;
    EXPECT_EQ(contents(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(shot));
    EXPECT_FALSE(fs::exists(dir.path() / "shot.png.tmp"));
    EXPECT_EQ(contents(shot).substr(1, 3), "PNG");
}

}  // namespace
