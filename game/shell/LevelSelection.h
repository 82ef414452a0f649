#pragma once
// A level panel of the main menu: one button per level of one mode, usable
// only for the open levels (0 to the mode's stored unlock value), an open one
// showing the best stars stored for its level. Choosing a
// level stores it under the mode's current-level key at once, shows an ad
// break (3 s, the interstitial, 0.3 s more) and opens the mode's scene
// through the loading screen. The three modes differ only in their keys,
// their scene and how many levels they have (LevelsController,
// LevelsController1, LevelsController2).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/shell/GameModes.h"

namespace engine {
class GameObject;
}

class Loading;

class LevelSelection : public engine::Behaviour {
    ENGINE_COMPONENT(LevelSelection, engine::Behaviour)
    static void describe(engine::TypeInfo<LevelSelection>& t);

  public:
    static constexpr double kAdWait = 3;
    static constexpr double kAfterInterstitialWait = 0.3;

    // Each button's first child is its open look, its second its locked look.
    std::vector<engine::Ref<engine::GameObject>> levelButtons;
    std::vector<engine::Ref<engine::GameObject>> SELECTEDIMG;
    engine::Ref<Loading> _loading;
    engine::Ref<engine::GameObject> adpanel;

    void start() override;

    void SelectLevel(int32_t level);
    void Disableallselecters();

    virtual const ModeFacts& mode() const = 0;

  private:
    engine::Routine delay_level();

    // Makes button `level` usable or not; false (with an error) when it has
    // no button component.
    bool set_usable(size_t level, bool usable);
    void show_open(size_t level);
    // One error line naming the component and what is wrong.
    void report(const std::string& what) const;

    int32_t levelsUnlockedCity = 0;
};
