/*
 * Tries engine::is_closed on index ranges of the built-in meshes: whole shapes first, then cut,
 * turned or invalid ones, which must all come out as not closed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh_data.h"
#include "engine/render/mesh_topology.h"

namespace {

using engine::MeshData;
using engine::MeshLibrary;

const MeshData& built_in(const std::string& name) {
    const MeshData* mesh = MeshLibrary::instance().find(name);
    EXPECT_NE(mesh, nullptr) << name;
    return *mesh;
}

uint32_t all(const MeshData& mesh) {
    return static_cast<uint32_t>(mesh.indices.size());
}

TEST(MeshTopology, SolidsAreClosedAndSheetsAreNot) {
    for (const char* name : {"cube", "sphere", "cylinder"}) {
        const MeshData& mesh = built_in(name);
        EXPECT_TRUE(engine::is_closed(mesh, 0, all(mesh))) << name;
    }
    for (const char* name : {"plane", "quad"}) {
        const MeshData& mesh = built_in(name);
        EXPECT_FALSE(engine::is_closed(mesh, 0, all(mesh))) << name;
    }
}

TEST(MeshTopology, AHoleAFlippedFaceOrAPartOfASolidIsOpen) {
    // A copy, since the mesh in the library is shared with the other tests and must not be edited.
    MeshData cube = built_in("cube");
    const uint32_t n = all(cube);
    // Without its last triangle.
    EXPECT_FALSE(engine::is_closed(cube, 0, n - 3));
    // Half of it.
    EXPECT_FALSE(engine::is_closed(cube, 0, n / 2));
    // One triangle turned over: its edges run the same way as its neighbours'.
    std::swap(cube.indices[1], cube.indices[2]);
    EXPECT_FALSE(engine::is_closed(cube, 0, n));
}

TEST(MeshTopology, RangesOutsideTheMeshAreNotClosed) {
    const MeshData& cube = built_in("cube");
    EXPECT_FALSE(engine::is_closed(cube, 0, 0));
    // Starting at 3 with the full count runs three indices past the end. In the next line four
    // indices do not make whole triangles.
    EXPECT_FALSE(engine::is_closed(cube, 3, all(cube)));
    EXPECT_FALSE(engine::is_closed(cube, 0, 4));
    MeshData broken = cube;
    // Vertices count from 0, so the size is the first index that points at nothing.
    broken.indices[0] = static_cast<uint32_t>(broken.vertices.size());
    EXPECT_FALSE(engine::is_closed(broken, 0, all(broken)));
}

}  // namespace
