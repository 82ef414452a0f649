/*
 * Narrows the assets the scenes refer to down to sound clips, keeping their order.
 */
#include "engine/mixer/scene_clips.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/scene_assets.h"

namespace engine {

std::vector<const AudioClip*> clips_in_scenes(const World& world) {
    std::vector<const AudioClip*> clips;
    for (Asset* asset : assets_in_scenes(world)) {
        // The cast gives nullptr for other kinds of asset.
        if (const auto* clip = dynamic_cast<const AudioClip*>(asset)) clips.push_back(clip);
    }
    return clips;
}

}  // namespace engine
