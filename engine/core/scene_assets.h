#pragma once
// The assets the loaded scenes point at: every asset held by a reflected
// field (plain, property, array or record) of any of the world's live
// components. The window and the sound device prepare what these need when a
// scene loads, before its first frame.

#include <vector>

namespace engine {

class Asset;
class World;

// Each asset once, in the order first met.
std::vector<Asset*> assets_in_scenes(const World& world);

}  // namespace engine
