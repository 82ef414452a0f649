#pragma once
// Scenes built in code over the shared game-scene base, with the silent
// backend recording every voice, and clips made in code (any length, no
// file) beside the shipped ones.

#include <memory>
#include <set>
#include <string>

#include "engine/app/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/shell/SoundController.h"
#include "tests/support/game_scene.h"

namespace sound_fixture {

class SoundScene : public gametest::GameScene {
  protected:
    SoundScene() { engine::AudioBackend::set_current(&backend); }
    ~SoundScene() override { engine::AudioBackend::set_current(nullptr); }

    // A scene to fill before it goes live with `go_live`.
    engine::Scene& new_scene(const std::string& name = "Sound Fixture") {
        pending = std::make_unique<engine::Scene>(name);
        return *pending;
    }
    void go_live() { GameScene::go_live(std::move(pending)); }

    // A clip of any length, owned by the asset library for the run.
    engine::AudioClip* clip(const std::string& name, float seconds) {
        auto* made = engine::AssetLibrary::instance().add(
            std::make_unique<engine::AudioClip>(name, seconds));
        return static_cast<engine::AudioClip*>(made);
    }

    // Voices of this clip the backend was told to start and not yet to stop.
    int sounding(const std::string& clip_name) const {
        std::set<engine::VoiceId> voices;
        for (const auto& call : backend.calls()) {
            if (call.clip != clip_name) continue;
            if (call.op == engine::NullAudioBackend::Op::Play) voices.insert(call.voice);
            if (call.op == engine::NullAudioBackend::Op::Stop) voices.erase(call.voice);
        }
        return static_cast<int>(voices.size());
    }
    int started(const std::string& clip_name) const {
        int n = 0;
        for (const auto& call : backend.calls())
            if (call.clip == clip_name && call.op == engine::NullAudioBackend::Op::Play) ++n;
        return n;
    }

    engine::NullAudioBackend backend;
    std::unique_ptr<engine::Scene> pending;
};

}  // namespace sound_fixture
