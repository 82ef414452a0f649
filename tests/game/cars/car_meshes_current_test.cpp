// The car meshes are made by tools/make_car_meshes.py and kept in the tree:
// what is shipped must be what the tool makes now.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CarMeshes, ShippedFilesAreWhatTheToolMakes) {
    const fs::path source(CARGAME_SOURCE_DIR);
    cargame::TempFolder made("cargame-car-meshes");
    // Both paths are quoted for the shell; one holding a quote is not run.
    ASSERT_EQ(source.string().find('\''), std::string::npos);
    ASSERT_EQ(made.path().string().find('\''), std::string::npos);
    const std::string command = "python3 '" + (source / "tools/make_car_meshes.py").string() +
                                "' '" + made.path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int car = 0; car < 5; ++car) {
        const std::string file = "car" + std::to_string(car) + ".obj";
        SCOPED_TRACE(file);
        const std::string shipped = read_file(source / "content/meshes" / file);
        ASSERT_FALSE(shipped.empty());
        EXPECT_TRUE(read_file(made.path() / file) == shipped)
            << "run tools/make_car_meshes.py: content/meshes/" << file << " is out of date";
    }
}

}  // namespace
