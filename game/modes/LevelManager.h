#pragma once
// The mode managers whose scene holds levels to finish (the city, the driving
// school, parking): one level root shown, the car placed at its start, the
// completion that pays and unlocks, the failure, the next level and the
// graphics setting, on top of the shared flows of ModeManager.

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/modes/ModeManager.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

class LevelManager : public ModeManager {
    ENGINE_COMPONENT(LevelManager, ModeManager)
    static void describe(engine::TypeInfo<LevelManager>& t);

  public:
    static constexpr int32_t kLevelPay = 800;
    // A completed level also pays the customisation shop's own balance, an
    // eighth of its coins: the one way to earn it besides the daily rewards.
    static constexpr int32_t kShopPay = 100;
    // Only the parking mode has a level 9; every mode makes the same test.
    static constexpr int32_t kLastNextLevel = 9;

    std::vector<engine::Ref<engine::GameObject>> anim_camers;
    engine::Ref<engine::GameObject> cps;
    std::vector<engine::Ref<engine::GameObject>> levels;
    engine::Ref<engine::GameObject> NextBtn;
    engine::Ref<engine::GameObject> blackpanel;
    engine::Ref<engine::AudioSource> FailedSound;

    void start() override;

    void changepositions();
    // Driving begins: the car, the controls and the black overlay.
    virtual void gameworkfunctions();
    void CompleteGame();
    void FailGame();
    void Next();
    void delaynext();
    void GraphicChange(int32_t Index);

  protected:
    // Steps of the start sequence: the stored level's root shown, and the
    // next button hidden on the mode's last level.
    void show_level();
    void hide_next_on_last_level();

    engine::Routine LoadComplete();
    engine::Routine LoadFail();
};
