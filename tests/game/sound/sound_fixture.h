#pragma once
// Scenes built in code inside a headless Application ticked at 1/60 s, with
// the silent backend recording every voice, and clips made in code (any
// length, no file) beside the shipped ones.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/temp_folder.h"
#include "engine/app/application.h"
#include "engine/app/headless_platform.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/shell/SoundController.h"
#include "game/shell/sound_types.h"
#include "tests/support/game_test_app.h"

namespace sound_fixture {

using gametest::app_options;

class SoundScene : public ::testing::Test {
  protected:
    SoundScene() {
        register_sound_types();
        SoundController::Instance = nullptr;
        SoundController::isMusic = false;
        SoundController::isSound = false;
        engine::AudioBackend::set_current(&backend);
    }
    ~SoundScene() override { engine::AudioBackend::set_current(nullptr); }

    // A scene to fill before it goes live with `go_live`.
    engine::Scene& new_scene(const std::string& name = "Sound Fixture") {
        pending = std::make_unique<engine::Scene>(name);
        return *pending;
    }
    void go_live() { app.world().activate_scene(std::move(pending)); }

    // A clip of any length, owned by the asset library for the run.
    engine::AudioClip* clip(const std::string& name, float seconds) {
        auto* made = engine::AssetLibrary::instance().add(
            std::make_unique<engine::AudioClip>(name, seconds));
        return static_cast<engine::AudioClip*>(made);
    }

    void run(double seconds) { app.run_for(seconds); }
    void frame() { app.tick(app.frame_step()); }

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

    engine::LogCapture log;
    engine::NullAudioBackend backend;
    cargame::TempFolder save{"cargame-sound-test-"};
    engine::Application app{app_options(save.path()), std::make_unique<engine::HeadlessPlatform>()};
    std::unique_ptr<engine::Scene> pending;
};

}  // namespace sound_fixture
