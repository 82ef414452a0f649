#pragma once
// Teaches the AssetLibrary to read "clip" assets: sounds/<name>.wav under the
// first root that has it. Kept in the audio layer so the render layer's
// Resources (materials, textures) does not depend on audio; the application
// installs both with the same roots.

#include <filesystem>
#include <vector>

namespace engine {

void install_clip_loader(std::vector<std::filesystem::path> roots);

}  // namespace engine
