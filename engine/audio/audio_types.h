#pragma once

namespace engine::audio {

// Registers the audio layer's classes (AudioSource, AudioClip) so they are
// found by name before any instance exists.
void register_types();

}  // namespace engine::audio
