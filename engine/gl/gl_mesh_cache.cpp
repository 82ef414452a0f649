/*
 * Turns mesh data from the library into vertex arrays with their buffers, bounds and closedness
 * flags, kept by name. prepare() does this in bulk and find() for a single name on demand; both go
 * through upload(), which checks the indices first. A name that fails goes into a set that find()
 * consults before asking the library again. The GL context must be current for uploads and for
 * destruction.
 */
#include "engine/gl/gl_mesh_cache.h"

#include <cstddef>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/gl/gl_api.h"
#include "engine/render/mesh_topology.h"

namespace engine {

GlMeshCache::~GlMeshCache() {
    for (auto& [name, mesh] : meshes_) release(mesh);
}

void GlMeshCache::release(GlMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertex_array);
    glDeleteBuffers(1, &mesh.vertex_buffer);
    glDeleteBuffers(1, &mesh.index_buffer);
    mesh = GlMesh{};
}

void GlMeshCache::prepare(const std::vector<std::string>& also) {
    MeshLibrary& library = MeshLibrary::instance();
    library.load_all();
    // These lookups come before the walk over loaded(), so a mesh they bring in is uploaded by the
    // same pass.
    for (const auto& name : also) {
        if (!missing_.contains(name) && !library.find(name)) report_missing(name);
    }
    for (const MeshData* data : library.loaded()) {
        if (!data) continue;
        auto it = meshes_.find(data->name);
        // An equal serial means the same data is already on the GPU; a differing one, say 4 stored
        // against 5 loaded, uploads again.
        if (it != meshes_.end() && it->second.serial == data->serial) continue;
        upload(*data);
    }
}

const GlMesh* GlMeshCache::find(const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return &it->second;
    if (missing_.contains(name)) return nullptr;
    const MeshData* data = MeshLibrary::instance().find(name);
    if (!data) {
        report_missing(name);
        return nullptr;
    }
    Log::warning("mesh \"" + name + "\" was not prepared when content loaded: uploading it now");
    // A refused upload records the name as missing, so the next call returns early without
    // repeating the warning.
    if (!upload(*data)) return nullptr;
    return &meshes_.at(name);
}

// MeshLibrary has logged why, once; remembering the name keeps it from
// being looked up again every frame.
void GlMeshCache::report_missing(const std::string& name) {
    missing_.insert(name);
}

bool GlMeshCache::is_drawable(const MeshData& data) {
    // With 4 vertices the valid indices are 0 to 3; a larger one would make the GPU fetch past the
    // vertex buffer.
    for (uint32_t index : data.indices) {
        if (index >= data.vertices.size()) return false;
    }
    return data.indices.size() % 3 == 0;
}

// From the vertices themselves, whatever the data's own bounds say.
void GlMeshCache::set_bounds(const MeshData& data, GlMesh& mesh) {
    if (data.vertices.empty()) return;
    glm::vec3 low = data.vertices.front().position;
    glm::vec3 high = low;
    for (const auto& v : data.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    // The sphere encloses the bounding box, so it holds every vertex but need not be the tightest.
    // Corners (0,0,0) and (2,4,4) give centre (1,2,2) and radius 3, half the diagonal of 6.
    mesh.bounds_centre = (low + high) * 0.5f;
    mesh.bounds_radius = glm::length(high - low) * 0.5f;
}

bool GlMeshCache::upload(const MeshData& data) {
    if (!is_drawable(data)) {
        if (missing_.insert(data.name).second) {
            Log::error("mesh \"" + data.name +
                       "\" has triangles pointing past its vertices: it is not drawn");
        }
        return false;
    }
    GlMesh& mesh = meshes_[data.name];
    // A reload reuses the map entry, so pointers from find() stay valid. Release also empties
    // closed_submeshes, which must stay parallel to submeshes.
    if (mesh.vertex_array) release(mesh);
    missing_.erase(data.name);
    mesh.serial = data.serial;
    mesh.submeshes = data.submeshes;
    mesh.index_count = static_cast<uint32_t>(data.indices.size());
    mesh.closed = is_closed(data, 0, mesh.index_count);
    for (const SubMesh& sub : data.submeshes)
        mesh.closed_submeshes.push_back(is_closed(data, sub.first_index, sub.index_count));
    set_bounds(data, mesh);
    glGenVertexArrays(1, &mesh.vertex_array);
    glGenBuffers(1, &mesh.vertex_buffer);
    glGenBuffers(1, &mesh.index_buffer);
    // The vertex array records the index buffer binding and the attribute pointers, so it is bound
    // before them and unbound at the end.
    glBindVertexArray(mesh.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
    return true;
}

}  // namespace engine
