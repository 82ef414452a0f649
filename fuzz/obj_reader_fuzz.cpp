// Feeds arbitrary bytes to the mesh library as a content folder's
// meshes/<name>.obj. Whatever the bytes, the reader must not crash or leak;
// a mesh it refuses comes with one error line and a mesh it takes is whole:
// triangles of vertices it has, submeshes that cover them in order, finite
// positions and normals inside the bounds. Every line stays one line.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <glm/vector_relational.hpp>

#include "engine/core/log.h"
#include "engine/render/mesh_data.h"

namespace {

std::filesystem::path g_root;

void remove_root() {
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool inside(const glm::vec3& v, const engine::MeshData& mesh) {
    return glm::all(glm::greaterThanEqual(v, mesh.bounds_min)) &&
           glm::all(glm::lessThanEqual(v, mesh.bounds_max));
}

bool whole(const engine::MeshData& mesh) {
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) return false;
    for (const uint32_t index : mesh.indices)
        if (index >= mesh.vertices.size()) return false;
    uint32_t next = 0;
    for (const engine::SubMesh& sub : mesh.submeshes) {
        if (sub.first_index != next || sub.index_count % 3 != 0) return false;
        next += sub.index_count;
    }
    if (next != mesh.indices.size()) return false;
    for (const engine::MeshVertex& v : mesh.vertices)
        if (!finite(v.position) || !finite(v.normal) || !std::isfinite(v.uv.x) ||
            !std::isfinite(v.uv.y) || !inside(v.position, mesh))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::set_print(false);
    g_root =
        std::filesystem::temp_directory_path() / ("cargame-obj-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_root / "meshes");
    engine::MeshLibrary::instance().set_roots({g_root});
    std::atexit(remove_root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(g_root / "meshes" / "fuzz.obj", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::MeshLibrary& library = engine::MeshLibrary::instance();
    library.clear();
    engine::LogCapture log;
    const engine::MeshData* mesh = library.find("fuzz");
    const int errors = log.count(engine::LogLevel::Error);
    if (mesh ? errors != 0 || !whole(*mesh) : errors != 1) std::abort();
    for (const engine::LogLine& line : log.lines())
        if (line.text.find_first_of("\r\n") != std::string::npos) std::abort();
    return 0;
}
