#pragma once
// The parking scene's manager: ten challenges, each a drive into a bay past
// obstacles. The parking rule component on the car counts the hits here and
// fails the challenge on the third; the count shows on screen as "n/max".
// The car keeps its own engine limits, and the vehicle package's control
// canvas (rccanvas) is what the shared routines hide and show.

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "game/modes/LevelManager.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine

class Parking_Manager : public LevelManager {
    ENGINE_COMPONENT(Parking_Manager, LevelManager)
    static void describe(engine::TypeInfo<Parking_Manager>& t);

  public:
    static inline engine::Ref<Parking_Manager> _instance;
    engine::Ref<engine::GameObject> rccanvas;
    engine::AudioClip* hit = nullptr;
    engine::AudioClip* hit2 = nullptr;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Text> collisionText;
    int32_t collisionCount = 0;
    int32_t maxCollisions = 4;

    static Parking_Manager* instance() { return cached_instance(_instance); }

    void start() override;
    void update() override;

    void UpdateCollisionText();
    // One of the two hit clips, drawn from the game's random numbers; a new
    // hit cuts off the one still playing.
    void PlayRandomSound();

    // The hits so far: the count less the 1 it starts from.
    LevelResult result() const override;
    std::string score_text(const LevelResult& run) const override;

    const ModeTable& table() const override;
    engine::GameObject* controls() const override { return rccanvas.get(); }
};
