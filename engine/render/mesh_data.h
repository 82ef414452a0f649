#pragma once
// The geometry of a mesh on the CPU side: what the GL backend uploads when
// content loads, and what tests measure (a car's collider against its body).
// Meshes are found by name through MeshLibrary: the built-in shapes ("cube",
// "sphere", "cylinder", "plane", "quad", "wheel") or meshes/<name>.obj of the
// content folders.
//
// Mesh space is the engine's: left-handed, X right, Y up, Z forward. OBJ
// files are right-handed, as modelling tools write them: the loader mirrors
// their X, so a model keeps its right side on the right.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0};
};

// A run of triangles drawn with one material: MeshRenderer material slot i
// draws submesh i (a mesh with one submesh draws it for every slot).
struct SubMesh {
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    std::string name;
};

struct MeshData {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle, counter-clockwise from outside
    std::vector<SubMesh> submeshes;
    // Axis-aligned bounds of the vertices, in the mesh's own space.
    glm::vec3 bounds_min{0};
    glm::vec3 bounds_max{0};
    // Different for every mesh the library makes, so a cache of uploaded
    // meshes never takes a reloaded one (perhaps at the same address) for
    // the one it replaced.
    uint64_t serial = 0;
};

class MeshLibrary {
  public:
    // The largest shipped mesh (a tile of the free roam ground) is under
    // 100 KB; an OBJ file larger than this is refused before it is read.
    static constexpr size_t kMaxObjBytes = size_t{16} * 1024 * 1024;

    static MeshLibrary& instance();

    // Content folders searched in order for meshes/<name>.obj. Changing them
    // forgets the meshes read from files (built-ins stay).
    void set_roots(std::vector<std::filesystem::path> roots);
    // The mesh of that name, loaded on first use; nullptr (with one error
    // naming the mesh and the file) when it is neither built in nor a
    // readable OBJ file of the content.
    const MeshData* find(const std::string& name);
    // Loads every mesh of the content folders now (the window does this when
    // content loads, so no frame reads a file).
    void load_all();
    // Every mesh loaded so far (built-ins included once used).
    std::vector<const MeshData*> loaded() const;
    void clear();

    static bool is_built_in(const std::string& name);
    // Why an OBJ file does not read as a mesh, worded as find logs it; empty
    // when it does. Logs nothing (the content check reports it).
    static std::string file_problem(const std::filesystem::path& file);

  private:
    std::vector<std::filesystem::path> roots_;
    std::unordered_map<std::string, std::unique_ptr<MeshData>> meshes_;
    uint64_t next_serial_ = 1;
};

}  // namespace engine
