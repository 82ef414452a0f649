/*
 * Holds the mesh library to its promises: the built-in shapes are judged by measuring their
 * geometry, and OBJ files by what find() and load_all() make of text written to throwaway folders.
 * Geometry checks unroll the index buffer into triangles and read winding, closure, texture
 * direction or submesh ranges from them. File tests write into a TempDir, pass its path to
 * set_roots() and only then ask for a mesh by name, often with a LogCapture open to count the
 * errors. All tests share one process-wide library, so the fixture empties it round each of them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/mesh_data.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::MeshData;
using engine::MeshLibrary;

// Stands in for one root of the library: name.obj is looked for in its meshes subfolder. The
// folder goes when the object does, so copying is barred, or two owners would remove the same
// tree.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("cargame-meshes-" + std::to_string(rd()));
        fs::create_directories(path_ / "meshes");
    }
    ~TempDir() { fs::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path write_mesh(const std::string& name, const std::string& text) const {
        const fs::path file = path_ / "meshes" / (name + ".obj");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned. Binary mode keeps line ends as written.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

  private:
    fs::path path_;
};

// The library is one for the process: every test starts and ends with it empty.
class Meshes : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        // Roots and meshes are both dropped: with no roots there is no folder to read from, and
        // clear() lets go of what was already read.
        MeshLibrary::instance().set_roots({});
        MeshLibrary::instance().clear();
    }
    static MeshLibrary& library() { return MeshLibrary::instance(); }
};

struct Triangle {
    std::array<glm::vec3, 3> p;
    // Comes from the first corner alone, so checks made through it do not see the normals of the
    // other two corners.
    glm::vec3 stored_normal;
};

// Both first and count are in indices, not triangles: first 9 and count 3 give the one triangle at
// indices 9 to 11. A bad index makes at() throw, which fails the test instead of reading past the
// buffer.
std::vector<Triangle> triangles(const MeshData& mesh, uint32_t first, uint32_t count) {
    std::vector<Triangle> out;
    for (uint32_t i = first; i < first + count; i += 3) {
        const auto& a = mesh.vertices.at(mesh.indices.at(i));
        const auto& b = mesh.vertices.at(mesh.indices.at(i + 1));
        const auto& c = mesh.vertices.at(mesh.indices.at(i + 2));
        out.push_back({{a.position, b.position, c.position}, a.normal});
    }
    return out;
}

std::vector<Triangle> triangles(const MeshData& mesh) {
    return triangles(mesh, 0, static_cast<uint32_t>(mesh.indices.size()));
}

// Counter-clockwise seen from outside, in the engine's left-handed space.
glm::vec3 winding_normal(const Triangle& t) {
    // The edges are crossed in the reverse of the usual right-handed order. Corners (0,0,0),
    // (1,0,0), (0,0,1) give cross((0,0,1), (1,0,0)) = (0,1,0), so that face looks up. A triangle
    // without area gives NaN, which fails a greater-than check.
    return glm::normalize(glm::cross(t.p[2] - t.p[0], t.p[1] - t.p[0]));
}

glm::vec3 centroid(const Triangle& t) {
    return (t.p[0] + t.p[1] + t.p[2]) / 3.0F;
}

// A closed, consistently wound surface uses every directed edge exactly once
// and its reverse exactly once.
bool is_closed(const MeshData& mesh) {
    // Corners at one place may be separate vertices because their normals or uvs differ, so edges
    // are matched by position and not by index. Rounding to 1e-4 makes 0.5 and 0.50001 the same
    // key, 5000.
    auto key = [](const glm::vec3& p) {
        return std::array<long, 3>{std::lround(p.x * 1e4), std::lround(p.y * 1e4),
                                   std::lround(p.z * 1e4)};
    };
    std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
    for (const auto& t : triangles(mesh))
        for (int i = 0; i < 3; ++i) ++edges[{key(t.p[i]), key(t.p[(i + 1) % 3])}];
    // Two neighbours with the same winding use their shared edge as A to B and B to A. A hole
    // leaves A to B without its reverse, and a flipped neighbour makes A to B count 2.
    for (const auto& [edge, count] : edges) {
        if (count != 1) return false;
        auto reverse = edges.find({edge.second, edge.first});
        if (reverse == edges.end() || reverse->second != 1) return false;
    }
    // A mesh with no triangles gets here too, so callers must check for indices first.
    return true;
}

void expect_vec_near(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

struct BuiltIn {
    const char* name;
    glm::vec3 min, max;
    bool closed;
    glm::vec3 facing;  // for open shapes: the one way every face looks
};

TEST_F(Meshes, BuiltInShapesHaveTheirSizesOutwardNormalsAndClosedSurfaces) {
    const BuiltIn cases[] = {
        {"cube", {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, true, {}},
        {"sphere", {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, true, {}},
        {"cylinder", {-0.5, -1, -0.5}, {0.5, 1, 0.5}, true, {}},
        {"wheel", {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, true, {}},
        {"plane", {-5, 0, -5}, {5, 0, 5}, false, {0, 1, 0}},
        {"quad", {-0.5, -0.5, 0}, {0.5, 0.5, 0}, false, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(MeshLibrary::is_built_in(c.name));
        const MeshData* mesh = library().find(c.name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name, c.name);
        expect_vec_near(mesh->bounds_min, c.min);
        expect_vec_near(mesh->bounds_max, c.max);
        // An empty mesh would pass as closed and skip the loops below, and a count that is no
        // multiple of 3 would make triangles() throw, so both stop the test here.
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->indices.size() % 3, 0U);
        EXPECT_EQ(is_closed(*mesh), c.closed);
        for (const auto& t : triangles(*mesh)) {
            // Stored normals agree with the counter-clockwise winding.
            EXPECT_GT(glm::dot(winding_normal(t), t.stored_normal), 0.99F);
            // The closed shapes are centred on the origin and bulge away from it, so a face looks
            // outward when its normal points the same way as its centroid. This would not hold for
            // a shape with hollows or one set off centre.
            if (c.closed)
                EXPECT_GT(glm::dot(t.stored_normal, centroid(t)), 0);
            else
                expect_vec_near(t.stored_normal, c.facing);
        }
        for (const auto& v : mesh->vertices) {
            EXPECT_GE(v.uv.x, -1e-5);
            EXPECT_LE(v.uv.x, 1 + 1e-5);
            EXPECT_GE(v.uv.y, -1e-5);
            EXPECT_LE(v.uv.y, 1 + 1e-5);
        }
        // Each submesh must start where the one before ended, and the last must end with the index
        // buffer: no gap, no overlap, no triangle left undrawn or drawn twice.
        uint32_t covered = 0;
        for (const auto& s : mesh->submeshes) {
            EXPECT_EQ(s.first_index, covered);
            covered += s.index_count;
        }
        EXPECT_EQ(covered, mesh->indices.size());
    }
    EXPECT_FALSE(MeshLibrary::is_built_in("car0"));
}

// Seen from outside, texture u runs to the viewer's right and v upwards: in
// the left-handed space a viewer facing -n has cross(n, up) on the right.
bool texture_unmirrored(const MeshData& mesh, uint32_t first_index) {
    const auto& a = mesh.vertices[mesh.indices[first_index]];
    const auto& b = mesh.vertices[mesh.indices[first_index + 1]];
    const auto& c = mesh.vertices[mesh.indices[first_index + 2]];
    const glm::vec3 e1 = b.position - a.position, e2 = c.position - a.position;
    const glm::vec2 d1 = b.uv - a.uv, d2 = c.uv - a.uv;
    // Twice the signed area of the triangle in texture space. It is zero when the three uvs fall
    // on a line or a point, and the divisions below would then fail.
    const float det = d1.x * d2.y - d2.x * d1.y;
    if (std::abs(det) < 1e-9F) return true;  // no texture direction to read
    // Solves e1 = d1.x * u_dir + d1.y * v_dir and the same for e2, giving the directions in space
    // along which u and v grow.
    const glm::vec3 u_dir = (e1 * d2.y - e2 * d1.y) / det;
    const glm::vec3 v_dir = (e2 * d1.x - e1 * d2.x) / det;
    // For a face looking along (0,0,-1) with v upwards, cross(n, v) is (1,0,0), so u must grow
    // towards +x.
    return glm::dot(glm::cross(a.normal, v_dir), u_dir) > 0;
}

TEST_F(Meshes, TexturesReadUnmirroredAndThePlaneSpansOneTexture) {
    for (const char* name : {"cube", "sphere", "plane", "quad"}) {
        SCOPED_TRACE(name);
        const MeshData* mesh = library().find(name);
        for (uint32_t i = 0; i < mesh->indices.size(); i += 3)
            EXPECT_TRUE(texture_unmirrored(*mesh, i)) << "triangle " << i / 3;
    }
    // Bounds alone would let a facet dip inwards, so each vertex is held to the radius.
    for (const auto& v : library().find("sphere")->vertices)
        EXPECT_NEAR(glm::length(v.position), 0.5F, 1e-5);
    for (const auto& v : library().find("plane")->vertices) {
        // The plane runs from -5 to 5, so x = -5 maps to u = 0 and x = 5 to u = 1; z maps to v in
        // the same way.
        EXPECT_NEAR(v.uv.x, v.position.x / 10 + 0.5F, 1e-5);
        EXPECT_NEAR(v.uv.y, v.position.z / 10 + 0.5F, 1e-5);
    }
}

TEST_F(Meshes, WheelKeepsTyreAndRimApart) {
    const MeshData* wheel = library().find("wheel");
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->submeshes.size(), 2U);
    EXPECT_EQ(wheel->submeshes[0].name, "tyre");
    EXPECT_EQ(wheel->submeshes[1].name, "rim");
    // The axle lies along X, so a tread face is one whose normal has no X part. One such face in
    // the tyre's range is enough.
    bool tread = false;
    for (const auto& t :
         triangles(*wheel, wheel->submeshes[0].first_index, wheel->submeshes[0].index_count))
        tread = tread || std::abs(t.stored_normal.x) < 1e-5;
    EXPECT_TRUE(tread);
    // The rims are the two faces of the axle's ends, inside the sidewall.
    for (const auto& t :
         triangles(*wheel, wheel->submeshes[1].first_index, wheel->submeshes[1].index_count)) {
        EXPECT_NEAR(std::abs(t.stored_normal.x), 1, 1e-5);
        for (const auto& p : t.p) {
            // The wheel's radius is 0.5, so staying under 0.45 leaves a ring of sidewall round the
            // rim.
            EXPECT_NEAR(std::abs(p.x), 0.5F, 1e-5);
            EXPECT_LT(glm::length(glm::vec2(p.y, p.z)), 0.45F);
        }
    }
}

TEST_F(Meshes, ObjFileGivesOneSubmeshPerMaterialInOrderOfFirstUse) {
    TempDir dir;
    // A unit square split into two materials, the first used again at the end;
    // no normals in the file, a quad that must be triangulated.
    dir.write_mesh("panel",
                   "mtllib panel.mtl\n"
                   "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
                   "vt 0 0\nvt 1 0\nvt 1 1\n"
                   "usemtl paint\n"
                   "f 1/1 2/2 3/3 4\n"
                   "usemtl glass\n"
                   "f 2 5 6\n"
                   "usemtl paint\n"
                   "f 2 6 3\n");
    library().set_roots({dir.path()});
    LogCapture log;
    const MeshData* mesh = library().find("panel");
    ASSERT_NE(mesh, nullptr);
    // The mtllib line names a file that was never written, and that must not count as an error.
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    ASSERT_EQ(mesh->submeshes.size(), 2U);
    EXPECT_EQ(mesh->submeshes[0].name, "paint");
    // The quad becomes two triangles, 6 indices, and the last face adds 3 more, though glass came
    // between them in the file. Paint is gathered into one run, so glass starts at 9.
    EXPECT_EQ(mesh->submeshes[0].index_count, 9U);
    EXPECT_EQ(mesh->submeshes[1].name, "glass");
    EXPECT_EQ(mesh->submeshes[1].first_index, 9U);
    EXPECT_EQ(mesh->submeshes[1].index_count, 3U);
    // Mirrored in X from the file's right-handed space.
    expect_vec_near(mesh->bounds_min, {-2, 0, 0});
    expect_vec_near(mesh->bounds_max, {0, 1, 0});
    for (const auto& t : triangles(*mesh)) expect_vec_near(t.stored_normal, {0, 0, 1});
    // The second index is still the face's second corner, 2/2, whose vt is 1 0. Mirroring X turns
    // the winding over, but so does the left-handed rule, so the file's corner order stands.
    EXPECT_EQ(mesh->vertices[mesh->indices[1]].uv, glm::vec2(1, 0));
    // The same pointer comes back: a second request is answered from memory.
    EXPECT_EQ(library().find("panel"), mesh);
}

TEST_F(Meshes, ObjFileWithoutMaterialsIsOneSubmeshAndKeepsItsNormals) {
    TempDir dir;
    dir.write_mesh("tri", "v 0 0 0\nv 1 0 0\nv 0 0 1\nvn 0 2 0\nf 1//1 3//1 2//1\n");
    library().set_roots({dir.path()});
    const MeshData* mesh = library().find("tri");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->submeshes.size(), 1U);
    EXPECT_EQ(mesh->submeshes[0].index_count, 3U);
    // The file's normal has length 2, so this also shows that normals are brought to unit length.
    for (const auto& v : mesh->vertices) expect_vec_near(v.normal, {0, 1, 0});
}

TEST_F(Meshes, AFaceTooLargeForItsNormalGetsTheUpNormal) {
    TempDir dir;
    // 3e38 still fits a float, whose limit is about 3.4e38, but the product of two such edges
    // overflows, so their cross product gives no usable normal. The mesh must load all the same.
    dir.write_mesh("huge", "v 0 0 0\nv 3e38 0 0\nv 0 0 -3e38\nf 1 2 3\n");
    library().set_roots({dir.path()});
    const MeshData* mesh = library().find("huge");
    ASSERT_NE(mesh, nullptr);
    for (const auto& v : mesh->vertices) expect_vec_near(v.normal, {0, 1, 0});
}

TEST_F(Meshes, BadObjFilesGiveOneErrorNamingTheFileAndWhy) {
    struct Bad {
        const char* what;
        const char* text;
        // A fragment the logged error must contain. Vertices and normals are counted from 1 as in
        // the file, and comment lines count towards the line number.
        const char* reason;
    };
    const Bad cases[] = {
        {"face past the vertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "vertex 9"},
        {"zero index", "v 0 0 0\nv 1 0 0\n# comment\nf 0 1 2\n", "line 4"},
        {"no faces", "v 0 0 0\nv 1 0 0\n", "no faces"},
        {"empty", "", "no faces"},
        {"normal past the normals", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//1\n",
         "normal 2"},
        {"too big a number", "v 0 0 0\nv 1 0 0\nv 0 1e999 0\nf 1 2 3\n", "finite"},
        {"too big a texture coordinate",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 0 1e50\nf 1/1 2/2 3/1\n",
         "texture coordinate 2 is not finite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.write_mesh("broken", c.text);
        // Each round reuses the name "broken", and a failed name stays quiet when asked for again,
        // so the library must forget it or the next round would log nothing.
        library().clear();
        library().set_roots({dir.path()});
        LogCapture log;
        EXPECT_EQ(library().find("broken"), nullptr);
        // Must stop the test on failure, since the next line takes the first logged text.
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        const std::string error = log.texts(LogLevel::Error)[0];
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Asking again, as a renderer does every frame, does not repeat it.
        EXPECT_EQ(library().find("broken"), nullptr);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(library().loaded().size() == 0);
    }
}

TEST_F(Meshes, NamesArePlainFileNamesNeverPaths) {
    TempDir dir;
    dir.write_mesh("inside", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // A valid mesh in the root but outside its meshes folder: if names were joined on as paths,
    // "../outside" would load it.
    std::ofstream(dir.path() / "outside.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    library().set_roots({dir.path()});
    for (const std::string name :
         {"../outside", "../meshes/inside", "/tmp/x", "", "..", "sub\\x"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(library().find(name), nullptr);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
    LogCapture log;
    EXPECT_EQ(library().find("missing"), nullptr);
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.has(LogLevel::Error, "meshes/missing.obj"));
    // The file itself loads, so "../meshes/inside" was refused for its name and not its content.
    EXPECT_NE(library().find("inside"), nullptr);
}

TEST_F(Meshes, LoadAllReadsEveryObjOfTheRootsFirstRootWinning) {
    TempDir fixtures, shipped;
    // The two crates differ in height, 3 against 1, which tells the roots apart. Y is the axis to
    // compare because loading mirrors X.
    fixtures.write_mesh("crate", "v 0 0 0\nv 3 0 0\nv 0 3 0\nf 1 2 3\n");
    shipped.write_mesh("crate", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    shipped.write_mesh("barrel", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    std::ofstream(shipped.path() / "meshes" / "notes.txt") << "not a mesh";
    library().set_roots({fixtures.path(), shipped.path()});
    library().load_all();
    std::map<std::string, const MeshData*> by_name;
    for (const MeshData* m : library().loaded()) by_name[m->name] = m;
    // Checked before the lookups below, as by_name[] would insert a null pointer for an absent
    // name.
    ASSERT_TRUE(by_name.count("crate") && by_name.count("barrel"));
    EXPECT_FLOAT_EQ(by_name["crate"]->bounds_max.y, 3);
    // No file supplies the wheel, so load_all() brings in the built-in shapes as well.
    EXPECT_TRUE(by_name.count("wheel"));
    EXPECT_FALSE(by_name.count("notes"));

    // Other folders: what was read from the old ones is forgotten, and the
    // new mesh cannot be mistaken for the old one.
    const uint64_t first_serial = by_name["crate"]->serial;
    // The serial is copied out before this call because by_name points at meshes the library is
    // about to forget; those pointers must not be used afterwards.
    library().set_roots({shipped.path()});
    const MeshData* crate = library().find("crate");
    EXPECT_FLOAT_EQ(crate->bounds_max.y, 1);
    // Serials are compared and not addresses, since a new mesh may be given the memory of the old
    // one.
    EXPECT_NE(crate->serial, first_serial);
}

}  // namespace
