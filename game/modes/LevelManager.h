#pragma once
// The mode managers whose scene holds levels to finish (the city, the driving
// school, parking): one level root shown, the car placed at its start, the
// completion that pays and unlocks, the failure, the next level and the
// graphics setting, on top of the shared flows of ModeManager.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/modes/LevelStars.h"
#include "game/modes/ModeManager.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

class StarRow;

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
    // The complete panel's summary: the time taken, the mode's own count
    // (hits, rules) and the stars earned. Each one unset is left out.
    engine::Ref<engine::Text> ResultTime;
    engine::Ref<engine::Text> ResultScore;
    engine::Ref<StarRow> ResultStars;

    // How a run of the level ends: the first ending to come wins, and the
    // level pays at most once.
    enum class Ending { None, Completed, Failed };

    // Driving begins: the car, the controls and the black overlay.
    virtual void gameworkfunctions();
    void CompleteGame();
    void FailGame();
    void Next();
    void delaynext();
    void GraphicChange(int32_t Index);

    // The rules call this as the car parks or fails: true when it is the
    // run's first ending (the steps of that ending go on), false when the
    // level has already ended one way or the other, or is being left.
    bool begin_ending(Ending ending);
    bool level_over() const override { return ending_ != Ending::None || settled_; }

    // The run so far: the time from the car's start to the parking zone (or
    // to now, before it parks), and the mode's own counts.
    virtual LevelResult result() const;
    // The panel's line of the mode's own counts; empty where there is none.
    virtual std::string score_text(const LevelResult&) const { return {}; }

  protected:
    // Steps of the start sequence: the stored level's root shown, the next
    // button hidden on the mode's last level, and driving begun.
    void show_level() override;
    void hide_next_on_last_level() override;
    void begin_driving() override;
    // The time taken counts from here: the car is handed to the player.
    void start_clock();

    engine::Routine LoadComplete();
    engine::Routine LoadFail();

    // A car parked but not yet paid for is paid for as the player leaves:
    // the level was won; its panel and ad break no longer come.
    void leave_level() override;

  private:
    // True when the ending may run now (it is the run's ending, or the
    // first); it is then settled, and nothing runs an ending again.
    bool settle(Ending ending);
    // 800 coins, the shop's pay, and the next level unlocked when this was
    // the highest open one.
    void pay_for_level();
    // The car leaves the level (it is deactivated next) but its look stays
    // where it stands, and its finishing camera stays with the look.
    void leave_parked_look(engine::GameObject& car);
    // The stars of the run, kept when they beat the stored best, and shown
    // with the time and the counts on the complete panel.
    int32_t keep_stars();
    void show_result(int32_t stars);

    Ending ending_ = Ending::None;
    bool settled_ = false;
    double started_at_ = 0;
    double parked_at_ = -1;  // below zero until the car parks
};
