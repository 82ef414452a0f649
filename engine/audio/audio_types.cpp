/*
 * Asking class_of for each type is what registers it; the results are dropped.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace engine::audio {

void register_types() {
    class_of<AudioSource>();
    class_of<AudioClip>();
}

}  // namespace engine::audio
