#pragma once
// The meshes of MeshLibrary as GL vertex arrays, by mesh name. Names that are
// neither built in nor content are remembered, so each is looked up (and
// reported by the library) once.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine {

struct GlMesh {
    unsigned vertex_array = 0;
    unsigned vertex_buffer = 0;
    unsigned index_buffer = 0;
    uint64_t serial = 0;  // MeshData::serial of what was uploaded, to see a reload
    std::vector<SubMesh> submeshes;
    uint32_t index_count = 0;
    // Whether the whole mesh, and each submesh, encloses a volume (is_closed).
    bool closed = false;
    std::vector<bool> closed_submeshes;
    // A sphere around the vertices in the mesh's own space, for culling.
    glm::vec3 bounds_centre{0};
    float bounds_radius = 0;
};

class GlMeshCache {
  public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Uploads the built-in meshes, every mesh of the content folders and the
    // meshes named in `also`; a mesh already uploaded from the same data is kept.
    void prepare(const std::vector<std::string>& also);
    // The mesh of that name; one not prepared is uploaded now with a warning.
    // nullptr when no such mesh exists (the library logs that once per name).
    const GlMesh* find(const std::string& name);

  private:
    // False (with one error) for a mesh whose indices leave its vertices.
    bool upload(const MeshData& data);
    static bool is_drawable(const MeshData& data);
    static void set_bounds(const MeshData& data, GlMesh& mesh);
    void report_missing(const std::string& name);
    static void release(GlMesh& mesh);

    std::unordered_map<std::string, GlMesh> meshes_;
    std::unordered_set<std::string> missing_;
};

}  // namespace engine
