// The car meshes and the car prefabs' measures are made by
// tools/make_car_meshes.py and kept in the tree: what is shipped must be what
// the tool makes now.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(CarMeshes, ShippedFilesAreWhatTheToolMakes) {
    const fs::path source(CARGAME_SOURCE_DIR);
    // The path is quoted for the shell; one holding a quote is not run.
    ASSERT_EQ(source.string().find('\''), std::string::npos);
    const std::string command =
        "python3 '" + (source / "tools/make_car_meshes.py").string() + "' --check";
    EXPECT_EQ(std::system(command.c_str()), 0)
        << "run tools/make_car_meshes.py: the car meshes or prefabs are out of date";
}

}  // namespace
