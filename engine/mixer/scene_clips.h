#pragma once
// The sound clips the loaded scenes point at: every clip held by a reflected
// field (plain, property, array or record) of any of the world's components.
// The mixer decodes these when content loads, before the first frame needs them.

#include <vector>

namespace engine {

class AudioClip;
class World;

// Each clip once, in the order first met.
std::vector<const AudioClip*> clips_in_scenes(const World& world);

}  // namespace engine
