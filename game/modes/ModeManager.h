#pragma once
// What the four mode managers share: the chosen car and its placing, the
// camera buttons, the rule components of the other modes taken off the car,
// the pause, resume, home and restart flows with their ad breaks, and the
// control-scheme cycle. Each mode's manager is a thin member of the family
// with a table of what differs (ModeTable); the ones with levels add their
// completion on top (LevelManager).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "game/shell/GameModes.h"

namespace engine {
class GameObject;
}

// What tells one mode's manager from another.
struct ModeTable {
    // The scene Restart (and Next) load again, the level keys and count.
    const ModeFacts& facts;
    // Rule components of the other modes, taken off the car at the start.
    std::array<const char*, 3> foreign_rules;
    // Driving begins with the on-screen controls and the black overlay turned
    // on (gameworkfunctions, on a level the mode has); otherwise only the car
    // is, and the controls stay as the scene has them.
    bool starts_controls;
    bool sets_engine_limits;    // maximum torque 300 and speed 80 for the mode
    bool near_camera_on_place;  // the driving camera at distance 7, height 1.2
    bool top_banner_first;      // the order of the banners at the end of completion
    // The on-screen controls hidden once the start sequence has begun the
    // level (the driving school's cut-scenes).
    bool controls_hidden_at_start = false;
};

// A mode's single manager: the cached one, else the first of the loaded
// scene (cached then); null when there is none.
template <class Manager>
Manager* cached_instance(engine::Ref<Manager>& cache) {
    if (!cache) cache = engine::find_first<Manager>();
    return cache.get();
}

class ModeManager : public engine::Behaviour {
    ENGINE_COMPONENT(ModeManager, engine::Behaviour)
    static void describe(engine::TypeInfo<ModeManager>& t);

  public:
    static constexpr int32_t kCarCount = 5;
    static constexpr float kEngineTorque = 300;
    static constexpr float kMaxSpeed = 80;
    static constexpr double kAdBreak = 2;      // each of the two waits around an interstitial
    static constexpr double kHomeLoading = 3;  // the loading overlay before the menu
    static constexpr double kReloadDelay = 5;  // Restart and Next

    std::vector<engine::Ref<engine::GameObject>> players;
    std::vector<engine::Ref<engine::GameObject>> button_camera;
    std::vector<engine::Ref<engine::GameObject>> starting_positions;
    engine::Ref<engine::GameObject> CompletePanel;
    engine::Ref<engine::GameObject> PausePanel;
    engine::Ref<engine::GameObject> FailPanel;
    engine::Ref<engine::GameObject> ADLoading;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::GameObject> rccamera;
    int32_t Levelindex = 0;

    // The one start sequence of every mode: what differs is in the table,
    // and the modes with levels fill in their level steps.
    void start() override;
    // The car to the level's starting point, when the level is one of the mode's.
    void changepositions();

    void PauseGame();
    void ResumeGame();
    void Home();
    void Restart();
    void delayrestart();
    // The control-scheme cycle (chnage_rcc_control or ChangeControl in the scenes).
    void chnage_rcc_control();
    void steeringss();
    void tiltss();
    void btnss();

    virtual const ModeTable& table() const = 0;
    // The on-screen driving controls (ui_buttons or rccanvas).
    virtual engine::GameObject* controls() const = 0;
    // The level has come to its end (or is being left): a resume brings no
    // controls back. Never, where nothing ends the drive.
    virtual bool level_over() const { return false; }

    // The current car object (players at the current car index), or null
    // with one error when there is none.
    engine::GameObject* current_car();
    // Entry `index` of a list of scene objects, or null when the list has
    // none there (the callers report it in their own words).
    static engine::GameObject* entry(const std::vector<engine::Ref<engine::GameObject>>& list,
                                     int32_t index);
    bool level_in_range() const {
        return Levelindex >= 0 && Levelindex < table().facts.level_count;
    }

  protected:
    // The steps of the start sequence, in the order it runs them.
    void keep_awake();
    void read_level();
    // The modes with levels show the stored level's root and hide the next
    // button on the last level; one map has neither.
    virtual void show_level() {}
    virtual void hide_next_on_last_level() {}
    // The car (and with starts_controls, the controls and the overlay).
    virtual void begin_driving();
    // The car to the level's starting point (the level must be in range).
    void place_car();
    void remove_foreign_rules();
    void set_engine_limits();
    void show_own_camera_button();
    void ask_driving_banners();

    // An ad break, as every routine of the managers runs it: the overlay up
    // and the controls gone; 2 s later the banners down and the
    // interstitial; 2 s later the banners back and the overlay gone.
    void begin_ad_break();
    void middle_of_ad_break();
    void end_ad_break(bool top_first);
    // What follows the panel at the end of an ad break.
    enum class AfterBreak { Nothing, Pause, LoadMenu };
    // A whole ad break, then `panel` shown, then the pause held (time
    // stopped), or the menu loaded a few seconds later (time running again
    // first), when asked. The pause's waits run in real time: the world
    // stands still from the press on.
    engine::Routine ad_break_then_show(engine::Ref<engine::GameObject> ModeManager::*panel,
                                       bool top_first, AfterBreak after);
    void hide_end_panels();
    void show_bottom_banner();
    void load(const char* scene);
    // The player leaves the level (home, restart, next): whatever ending
    // was on its way is settled now, and nothing ends the level after.
    virtual void leave_level() {}
    // One error line naming the component; each text once.
    void report(const std::string& what);

    engine::Routine LoadingPause();
    engine::Routine LoadHome();

  private:
    void select_scheme(int32_t scheme);

    int32_t ControlIndex = 0;
    // A pause is on, from the press to the resume: another press does nothing.
    bool pausing_ = false;
    engine::RoutineHandle pause_routine_;
    // The pause hid the controls, so the resume may bring them back.
    bool controls_hidden_by_pause_ = false;
    std::vector<std::string> reported_;
};
