/*
 * Decides whether a run of indices forms a closed surface. Positions are first reduced to numbered
 * grid corners, so separate vertices at the same position count as one. The directed edges of the
 * triangles are then collected, and each must occur once and have its reverse.
 */
#include "engine/render/mesh_topology.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Vertices closer than a tenth of a millimetre are one corner.
constexpr float kWeld = 1e-4f;

struct CornerKey {
    int64_t x, y, z;
    bool operator==(const CornerKey&) const = default;
};

struct CornerHash {
    size_t operator()(const CornerKey& k) const {
        return std::hash<int64_t>()(k.x * 73856093 ^ k.y * 19349663 ^ k.z * 83492791);
    }
};

// Rounds to the nearest grid step: 0.00012 and 0.00014 both give 1, while 0.00016 gives 2.
CornerKey corner_of(const glm::vec3& p) {
    return {std::llround(p.x / kWeld), std::llround(p.y / kWeld), std::llround(p.z / kWeld)};
}

}  // namespace

bool is_closed(const MeshData& mesh, uint32_t first_index, uint32_t index_count) {
    if (index_count == 0 || index_count % 3 != 0) return false;
    // Summed in 64 bits, since a 32-bit sum could wrap round and pass the check.
    if (static_cast<uint64_t>(first_index) + index_count > mesh.indices.size()) return false;
    std::unordered_map<CornerKey, uint32_t, CornerHash> corners;
    std::vector<uint32_t> welded;
    welded.reserve(index_count);
    for (uint32_t k = first_index; k < first_index + index_count; ++k) {
        const uint32_t v = mesh.indices[k];
        if (v >= mesh.vertices.size()) return false;
        const auto [it, added] = corners.try_emplace(corner_of(mesh.vertices[v].position),
                                                     static_cast<uint32_t>(corners.size()));
        welded.push_back(it->second);
    }
    // Each directed edge once; closed when every one has its reverse.
    std::unordered_map<uint64_t, int> edges;
    const auto key = [](uint32_t a, uint32_t b) { return (uint64_t{a} << 32) | b; };
    for (size_t t = 0; t < welded.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = welded[t + e];
            const uint32_t b = welded[t + (e + 1) % 3];
            // A triangle with two corners welded together, or a second triangle running an edge
            // the same way, settles the answer as not closed.
            if (a == b || ++edges[key(a, b)] > 1) return false;
        }
    }
    for (const auto& entry : edges) {
        const uint64_t edge = entry.first;
        // Swaps the two halves of the key, so the edge from 2 to 5 looks up the one from 5 to 2.
        if (!edges.contains(key(static_cast<uint32_t>(edge), static_cast<uint32_t>(edge >> 32))))
            return false;
    }
    return true;
}

}  // namespace engine
