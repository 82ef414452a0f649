#pragma once
// Whether a run of a mesh's triangles encloses a volume: every edge (vertices
// welded by position) shared by exactly two triangles, once in each direction.
// A closed part's faces turned away from a viewer are always hidden behind
// its other faces, so the shadow pass may skip one side of it.

#include <cstdint>

#include "engine/render/mesh_data.h"

namespace engine {

bool is_closed(const MeshData& mesh, uint32_t first_index, uint32_t index_count);

}  // namespace engine
