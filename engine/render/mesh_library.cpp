// Index of this file:
//   built-in shapes
//   OBJ files
//   the library

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <system_error>

#include <tiny_obj_loader.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/render/mesh_data.h"
#include "engine/render/resources.h"

namespace engine {

namespace {

// ---- built-in shapes ----

// Curved built-ins are faceted on purpose (flat normals): the game's look is
// low-poly, and this many sides still reads as round at driving distance.
constexpr int kRoundSides = 24;
constexpr int kSphereRings = 12;
// The rim covers this share of a wheel's radius; the rest is tyre sidewall.
constexpr float kRimRadiusShare = 0.62F;

// Builds a mesh triangle by triangle. Every triangle gets its own three
// vertices with the face's normal, so shading is flat.
//
// The engine's space is left-handed (X right, Y up, Z forward, as the camera
// sees it), where counter-clockwise from outside means that
// cross(b - a, c - a) points inwards. The builder takes corners whose cross
// product points outwards, which is easier to write down, and stores them
// the other way round.
class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

    void begin_submesh(std::string name) {
        close_submesh();
        mesh_.submeshes.push_back(
            {static_cast<uint32_t>(mesh_.indices.size()), 0, std::move(name)});
    }

    // cross(p[1] - p[0], p[2] - p[0]) is the way the face looks.
    void triangle(const std::array<glm::vec3, 3>& p, const std::array<glm::vec2, 3>& uv) {
        const glm::vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
        for (int i : {0, 2, 1}) {
            mesh_.indices.push_back(static_cast<uint32_t>(mesh_.vertices.size()));
            mesh_.vertices.push_back({p[i], n, uv[i]});
        }
    }

    void quad(const std::array<glm::vec3, 4>& p, const std::array<glm::vec2, 4>& uv) {
        triangle({p[0], p[1], p[2]}, {uv[0], uv[1], uv[2]});
        triangle({p[0], p[2], p[3]}, {uv[0], uv[2], uv[3]});
    }

    MeshData finish() {
        close_submesh();
        compute_bounds(mesh_);
        return std::move(mesh_);
    }

    static void compute_bounds(MeshData& mesh) {
        if (mesh.vertices.empty()) return;
        mesh.bounds_min = mesh.bounds_max = mesh.vertices.front().position;
        for (const auto& v : mesh.vertices) {
            mesh.bounds_min = glm::min(mesh.bounds_min, v.position);
            mesh.bounds_max = glm::max(mesh.bounds_max, v.position);
        }
    }

  private:
    void close_submesh() {
        if (mesh_.submeshes.empty()) return;
        SubMesh& last = mesh_.submeshes.back();
        last.index_count = static_cast<uint32_t>(mesh_.indices.size()) - last.first_index;
    }

    MeshData mesh_;
};

// A 1 m cube centred on the origin; each face maps the whole texture.
MeshData make_cube() {
    MeshBuilder b("cube");
    b.begin_submesh("cube");
    // Seen from outside, -u is to the right (left-handed space), so u runs
    // the texture from right to left along it.
    const std::array<glm::vec2, 4> uv{{{1, 0}, {0, 0}, {0, 1}, {1, 1}}};
    // For each face: its normal axis and two in-plane axes (u, v) with u x v = normal.
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
        {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
        {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
        {{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}},
    }};
    for (const auto& [n, u, v] : faces) {
        const glm::vec3 c = n * 0.5F;
        b.quad({c - u * 0.5F - v * 0.5F, c + u * 0.5F - v * 0.5F, c + u * 0.5F + v * 0.5F,
                c - u * 0.5F + v * 0.5F},
               uv);
    }
    return b.finish();
}

glm::vec3 on_sphere(int ring, int side, float radius) {
    const float theta = glm::pi<float>() * static_cast<float>(ring) / kSphereRings;
    const float phi = glm::two_pi<float>() * static_cast<float>(side) / kRoundSides;
    return radius * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                              -std::sin(theta) * std::sin(phi));
}

// Diameter 1, centred; latitude-longitude texture mapping.
MeshData make_sphere() {
    MeshBuilder b("sphere");
    b.begin_submesh("sphere");
    for (int ring = 0; ring < kSphereRings; ++ring)
        for (int side = 0; side < kRoundSides; ++side) {
            const glm::vec3 a = on_sphere(ring, side, 0.5F);
            const glm::vec3 c = on_sphere(ring + 1, side, 0.5F);
            const glm::vec3 d = on_sphere(ring + 1, side + 1, 0.5F);
            const glm::vec3 e = on_sphere(ring, side + 1, 0.5F);
            const float u0 = 1.0F - static_cast<float>(side) / kRoundSides;
            const float u1 = 1.0F - static_cast<float>(side + 1) / kRoundSides;
            const float v0 = 1.0F - static_cast<float>(ring) / kSphereRings;
            const float v1 = 1.0F - static_cast<float>(ring + 1) / kSphereRings;
            // The pole rows are triangles: their top (or bottom) edge has no length.
            if (ring != 0) b.triangle({a, c, e}, {{{u0, v0}, {u0, v1}, {u1, v0}}});
            if (ring != kSphereRings - 1) b.triangle({e, c, d}, {{{u1, v0}, {u0, v1}, {u1, v1}}});
        }
    return b.finish();
}

// A point on a circle around an axis: `along` is the axis, (a, b) span the
// circle's plane, chosen so that a x b = along.
glm::vec3 on_circle(const glm::vec3& along, const glm::vec3& a, const glm::vec3& b, float offset,
                    float radius, int side) {
    const float phi = glm::two_pi<float>() * static_cast<float>(side) / kRoundSides;
    return along * offset + radius * (std::cos(phi) * a + std::sin(phi) * b);
}

glm::vec2 disc_uv(int side, float share) {
    const float phi = glm::two_pi<float>() * static_cast<float>(side) / kRoundSides;
    return {0.5F + 0.5F * share * std::cos(phi), 0.5F + 0.5F * share * std::sin(phi)};
}

// The side wall of a round solid between offsets `low` and `high` on the axis.
void round_wall(MeshBuilder& b, const glm::vec3& along, const glm::vec3& a, const glm::vec3& c,
                float low, float high, float radius) {
    for (int side = 0; side < kRoundSides; ++side) {
        const float u0 = 1.0F - static_cast<float>(side) / kRoundSides;
        const float u1 = 1.0F - static_cast<float>(side + 1) / kRoundSides;
        b.quad({on_circle(along, a, c, low, radius, side),
                on_circle(along, a, c, low, radius, side + 1),
                on_circle(along, a, c, high, radius, side + 1),
                on_circle(along, a, c, high, radius, side)},
               {{{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}}});
    }
}

// A flat ring (or, with inner 0, a disc) across the axis at `offset`, facing
// `facing` (+1 along the axis, -1 against it).
void flat_ring(MeshBuilder& b, const glm::vec3& along, const glm::vec3& a, const glm::vec3& c,
               float offset, float inner, float outer, float facing) {
    const float inner_share = inner / outer;
    for (int side = 0; side < kRoundSides; ++side) {
        std::array<glm::vec3, 4> p{on_circle(along, a, c, offset, inner, side),
                                   on_circle(along, a, c, offset, outer, side),
                                   on_circle(along, a, c, offset, outer, side + 1),
                                   on_circle(along, a, c, offset, inner, side + 1)};
        std::array<glm::vec2, 4> uv{disc_uv(side, inner_share), disc_uv(side, 1),
                                    disc_uv(side + 1, 1), disc_uv(side + 1, inner_share)};
        if (facing < 0) {
            std::swap(p[1], p[3]);
            std::swap(uv[1], uv[3]);
        }
        // A disc's inner corners are both the centre: one triangle, the
        // outer edge being the two corners that differ.
        if (inner > 0)
            b.quad(p, uv);
        else if (facing > 0)
            b.triangle({p[0], p[1], p[2]}, {uv[0], uv[1], uv[2]});
        else
            b.triangle({p[0], p[2], p[3]}, {uv[0], uv[2], uv[3]});
    }
}

// Diameter 1 and height 2 along Y, centred.
MeshData make_cylinder() {
    MeshBuilder b("cylinder");
    b.begin_submesh("cylinder");
    const glm::vec3 y{0, 1, 0}, z{0, 0, 1}, x{1, 0, 0};
    round_wall(b, y, z, x, -1, 1, 0.5F);
    flat_ring(b, y, z, x, 1, 0, 0.5F, 1);
    flat_ring(b, y, z, x, -1, 0, 0.5F, -1);
    return b.finish();
}

// A tyre on its axle along X: diameter 1, width 1. Submesh 0 is the rubber
// (tread and sidewalls), submesh 1 the rims on both faces, so a renderer with
// materials [tyre, rims] tints the rims alone.
MeshData make_wheel() {
    MeshBuilder b("wheel");
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const float rim = 0.5F * kRimRadiusShare;
    b.begin_submesh("tyre");
    round_wall(b, x, y, z, -0.5F, 0.5F, 0.5F);
    flat_ring(b, x, y, z, 0.5F, rim, 0.5F, 1);
    flat_ring(b, x, y, z, -0.5F, rim, 0.5F, -1);
    b.begin_submesh("rim");
    flat_ring(b, x, y, z, 0.5F, 0, rim, 1);
    flat_ring(b, x, y, z, -0.5F, 0, rim, -1);
    return b.finish();
}

// 10 x 10 m on XZ facing up, centred; the texture spans it once (a material's
// tiling repeats it).
MeshData make_plane() {
    MeshBuilder b("plane");
    b.begin_submesh("plane");
    b.quad({glm::vec3{-5, 0, 5}, glm::vec3{5, 0, 5}, glm::vec3{5, 0, -5}, glm::vec3{-5, 0, -5}},
           {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}});
    return b.finish();
}

// 1 x 1 on XY, centred, facing -Z: a camera looking along +Z sees its front
// with the texture upright.
MeshData make_quad() {
    MeshBuilder b("quad");
    b.begin_submesh("quad");
    b.quad({glm::vec3{0.5F, -0.5F, 0}, glm::vec3{-0.5F, -0.5F, 0}, glm::vec3{-0.5F, 0.5F, 0},
            glm::vec3{0.5F, 0.5F, 0}},
           {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}});
    return b.finish();
}

using BuiltInMaker = MeshData (*)();

const std::map<std::string, BuiltInMaker>& built_in_makers() {
    static const std::map<std::string, BuiltInMaker> makers{
        {"cube", make_cube},   {"sphere", make_sphere}, {"cylinder", make_cylinder},
        {"plane", make_plane}, {"quad", make_quad},     {"wheel", make_wheel},
    };
    return makers;
}

// ---- OBJ files ----

// The OBJ reader only keeps `usemtl` names it finds in a material library, and
// content meshes take their materials from the renderer, not from .mtl files.
// So the loader announces one library whose materials are exactly the names
// the file uses, and never opens a file an OBJ names.
class UsemtlNames : public tinyobj::MaterialReader {
  public:
    explicit UsemtlNames(std::vector<std::string> names) : names_(std::move(names)) {}

    bool operator()(const std::string& /*library*/, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* ids, std::string* /*warning*/,
                    std::string* /*error*/) override {
        if (given_) return true;  // the file's own mtllib lines add nothing
        given_ = true;
        for (const auto& name : names_) {
            (*ids)[name] = static_cast<int>(materials->size());
            tinyobj::material_t m{};  // the reader's records have no defaults of their own
            m.name = name;
            materials->push_back(m);
        }
        return true;
    }

  private:
    std::vector<std::string> names_;
    bool given_ = false;
};

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The names of the file's `usemtl` lines, in order of first appearance.
std::vector<std::string> usemtl_names(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = trim(line);
        if (line.rfind("usemtl", 0) != 0 || line.size() < 7 || (line[6] != ' ' && line[6] != '\t'))
            continue;
        // Like the reader, the name is the first word after the keyword.
        std::istringstream words(line.substr(7));
        std::string name;
        words >> name;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// The reader counts the library line the loader puts first; the author's
// file does not have it. Every "line N" of its message is one less.
std::string without_added_line(const std::string& message) {
    static const std::string kWord = "line ";
    std::string out;
    size_t at = 0;
    for (size_t hit = message.find(kWord); hit != std::string::npos;
         hit = message.find(kWord, at)) {
        size_t digits = hit + kWord.size();
        size_t end = digits;
        while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end])))
            ++end;
        out.append(message, at, digits - at);
        if (end > digits && end - digits < 10)
            out += std::to_string(std::stol(message.substr(digits, end - digits)) - 1);
        else
            out.append(message, digits, end - digits);
        at = end;
    }
    out.append(message, at, std::string::npos);
    return trim(out);
}

// Turns the reader's shapes into one vertex list with one submesh per
// material, each triangle three vertices. Returns an empty text or the reason
// the file is unusable.
class ObjConverter {
  public:
    ObjConverter(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::material_t>& materials)
        : attrib_(attrib), materials_(materials) {}

    std::string convert(const std::vector<tinyobj::shape_t>& shapes, MeshData& mesh) {
        for (const auto& shape : shapes) {
            const auto& m = shape.mesh;
            for (size_t face = 0; face < m.num_face_vertices.size(); ++face) {
                const int material = face < m.material_ids.size() ? m.material_ids[face] : -1;
                std::string problem = add_triangle(&m.indices[face * 3], material);
                if (!problem.empty()) return problem;
            }
        }
        if (order_.empty()) return "it has no faces";
        for (const int material : order_) {
            const auto& corners = corners_[material];
            mesh.submeshes.push_back({static_cast<uint32_t>(mesh.indices.size()),
                                      static_cast<uint32_t>(corners.size()),
                                      submesh_name(material)});
            for (const auto& v : corners) {
                mesh.indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
                mesh.vertices.push_back(v);
            }
        }
        MeshBuilder::compute_bounds(mesh);
        return {};
    }

  private:
    std::string add_triangle(const tinyobj::index_t* corner, int material) {
        std::array<MeshVertex, 3> v;
        for (int i = 0; i < 3; ++i) {
            std::string problem = read_corner(corner[i], v[i]);
            if (!problem.empty()) return problem;
        }
        // Counter-clockwise from outside in the engine's left-handed space.
        const glm::vec3 n =
            glm::cross(v[2].position - v[0].position, v[1].position - v[0].position);
        // A face of huge corners overflows its cross product: no direction to take.
        const float length = glm::length(n);
        for (int i = 0; i < 3; ++i)
            if (corner[i].normal_index < 0)
                v[i].normal = std::isfinite(length) && length > 0 ? n / length : glm::vec3{0, 1, 0};
        if (corners_.find(material) == corners_.end()) order_.push_back(material);
        auto& list = corners_[material];
        list.insert(list.end(), v.begin(), v.end());
        return {};
    }

    std::string read_corner(const tinyobj::index_t& index, MeshVertex& v) const {
        if (index.vertex_index < 0 ||
            static_cast<size_t>(index.vertex_index) * 3 + 2 >= attrib_.vertices.size())
            return "a face uses vertex " + std::to_string(index.vertex_index + 1) +
                   ", which the file does not have";
        v.position = to_engine_space(vec3_at(attrib_.vertices, index.vertex_index));
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) ||
            !std::isfinite(v.position.z))
            return "vertex " + std::to_string(index.vertex_index + 1) + " is not a finite position";
        if (index.normal_index >= 0) {
            if (static_cast<size_t>(index.normal_index) * 3 + 2 >= attrib_.normals.size())
                return "a face uses normal " + std::to_string(index.normal_index + 1) +
                       ", which the file does not have";
            const glm::vec3 n = to_engine_space(vec3_at(attrib_.normals, index.normal_index));
            const float length = glm::length(n);
            v.normal = std::isfinite(length) && length > 0 ? n / length : glm::vec3{0, 1, 0};
        }
        if (index.texcoord_index >= 0) {
            if (static_cast<size_t>(index.texcoord_index) * 2 + 1 >= attrib_.texcoords.size())
                return "a face uses texture coordinate " +
                       std::to_string(index.texcoord_index + 1) + ", which the file does not have";
            v.uv = {attrib_.texcoords[index.texcoord_index * 2],
                    attrib_.texcoords[index.texcoord_index * 2 + 1]};
            if (!std::isfinite(v.uv.x) || !std::isfinite(v.uv.y))
                return "texture coordinate " + std::to_string(index.texcoord_index + 1) +
                       " is not finite";
        }
        return {};
    }

    // OBJ files are right-handed, as modelling tools write them; mirroring X
    // puts them in the engine's left-handed space with the model's right on
    // the right and its faces still counter-clockwise from outside.
    static glm::vec3 to_engine_space(const glm::vec3& v) { return {-v.x, v.y, v.z}; }

    static glm::vec3 vec3_at(const std::vector<tinyobj::real_t>& values, int index) {
        const auto i = static_cast<size_t>(index) * 3;
        return {values[i], values[i + 1], values[i + 2]};
    }

    std::string submesh_name(int material) const {
        if (material < 0 || static_cast<size_t>(material) >= materials_.size()) return "default";
        return materials_[material].name;
    }

    const tinyobj::attrib_t& attrib_;
    const std::vector<tinyobj::material_t>& materials_;
    std::vector<int> order_;
    std::map<int, std::vector<MeshVertex>> corners_;
};

// The mesh of an OBJ file, or nullptr with the reason in `problem`.
std::unique_ptr<MeshData> read_obj(const std::string& name, const std::filesystem::path& file,
                                   std::string& problem) {
    const BoundedFile::Read read = BoundedFile::read(file, MeshLibrary::kMaxObjBytes);
    if (!read) {
        problem = "the file " + BoundedFile::trouble(read, MeshLibrary::kMaxObjBytes, "a mesh");
        return nullptr;
    }
    std::istringstream stream("mtllib usemtl-names\n" + read.bytes);
    UsemtlNames names(usemtl_names(read.bytes));
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning, error;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, &stream, &names, true)) {
        problem = without_added_line(error.empty() ? "the file is not a readable OBJ" : error);
        return nullptr;
    }
    auto mesh = std::make_unique<MeshData>();
    mesh->name = name;
    problem = ObjConverter(attrib, materials).convert(shapes, *mesh);
    if (!problem.empty()) return nullptr;
    return mesh;
}

std::string where(const std::string& name, const std::filesystem::path& file) {
    return "mesh \"" + name + "\" (" + file.string() + "): ";
}

}  // namespace

// ---- the library ----

MeshLibrary& MeshLibrary::instance() {
    static MeshLibrary library;
    return library;
}

void MeshLibrary::set_roots(std::vector<std::filesystem::path> roots) {
    if (roots == roots_) return;
    roots_ = std::move(roots);
    // Meshes read from the old folders may not be the ones the new folders hold.
    std::erase_if(meshes_, [](const auto& entry) { return !is_built_in(entry.first); });
}

const MeshData* MeshLibrary::find(const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
    std::unique_ptr<MeshData> mesh;
    if (auto maker = built_in_makers().find(name); maker != built_in_makers().end()) {
        mesh = std::make_unique<MeshData>(maker->second());
    } else if (auto file = Resources::find_file(roots_, "meshes", name, {".obj"})) {
        std::string problem;
        mesh = read_obj(name, *file, problem);
        if (!mesh) Log::error(where(name, *file) + problem);
    } else if (Resources::is_plain_name(name)) {  // find_file has said why a path is refused
        Log::error("mesh \"" + name +
                   "\" not found: it is not built in and no content folder has meshes/" + name +
                   ".obj");
    }
    if (mesh) mesh->serial = next_serial_++;
    // A failure is remembered too, so a renderer asking every frame logs it once.
    auto& slot = meshes_[name];
    slot = std::move(mesh);
    return slot.get();
}

void MeshLibrary::load_all() {
    for (const auto& [name, maker] : built_in_makers()) find(name);
    for (const auto& root : roots_) {
        std::error_code ec;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root / "meshes", ec))
            if (entry.is_regular_file(ec) && entry.path().extension() == ".obj")
                names.push_back(entry.path().stem().string());
        std::sort(names.begin(), names.end());
        for (const auto& name : names) find(name);
    }
}

std::vector<const MeshData*> MeshLibrary::loaded() const {
    std::vector<const MeshData*> out;
    for (const auto& [name, mesh] : meshes_)
        if (mesh) out.push_back(mesh.get());
    std::sort(out.begin(), out.end(),
              [](const MeshData* a, const MeshData* b) { return a->name < b->name; });
    return out;
}

void MeshLibrary::clear() {
    meshes_.clear();
}

std::string MeshLibrary::file_problem(const std::filesystem::path& file) {
    const std::string name = file.stem().string();
    std::string problem;
    if (read_obj(name, file, problem)) return {};
    return where(name, file) + problem;
}

bool MeshLibrary::is_built_in(const std::string& name) {
    return built_in_makers().count(name) != 0;
}

}  // namespace engine
