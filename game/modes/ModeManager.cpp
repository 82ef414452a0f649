/*
 * Carries a drive from the start of its scene to the player leaving it: start() reads the stored
 * level, places the chosen car and sets up controls and banners, and the button handlers then
 * pause, resume, go to the menu or reload. What differs between modes comes from table() and the
 * virtual steps. Pause and home share ad_break_then_show, whose waits must suit the time scale in
 * force. Between a pause and its resume the state lives in pausing_, pause_routine_ and
 * controls_hidden_by_pause_. A missing car or starting point is reported and its steps are
 * skipped, so the rest of the sequence still runs.
 */
#include "game/modes/ModeManager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/ads/CallAds.h"
#include "game/modes/cameraas.h"
#include "game/shell/PlayerSelectionController.h"
#include "packages/vehicle/vehicle_camera.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_settings.h"

void ModeManager::describe(engine::TypeInfo<ModeManager>& t) {
    t.field("players", &ModeManager::players);
    t.field("button_camera", &ModeManager::button_camera);
    t.field("starting_positions", &ModeManager::starting_positions);
    t.field("CompletePanel", &ModeManager::CompletePanel);
    t.field("PausePanel", &ModeManager::PausePanel);
    t.field("FailPanel", &ModeManager::FailPanel);
    t.field("ADLoading", &ModeManager::ADLoading);
    t.field("LoadingPanel", &ModeManager::LoadingPanel);
    t.field("rccamera", &ModeManager::rccamera);
    t.field("Levelindex", &ModeManager::Levelindex);
    t.field("ControlIndex", &ModeManager::ControlIndex);
    t.op("changepositions", &ModeManager::changepositions);
    t.op("PauseGame", &ModeManager::PauseGame);
    t.op("ResumeGame", &ModeManager::ResumeGame);
    t.op("Home", &ModeManager::Home);
    t.op("Restart", &ModeManager::Restart);
    // Restart hands this same string to schedule, so the two names must change together.
    t.op("delayrestart", &ModeManager::delayrestart);
    t.op("steeringss", &ModeManager::steeringss);
    t.op("tiltss", &ModeManager::tiltss);
    t.op("btnss", &ModeManager::btnss);
    t.op("LoadingPause", &ModeManager::LoadingPause);
    t.op("LoadHome", &ModeManager::LoadHome);
}

// The whole text is the key: several steps that miss the same car give one line, while a different
// car number makes a new text and is logged again.
void ModeManager::report(const std::string& what) {
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
    reported_.push_back(what);
    engine::Log::error(class_info().name() + " on " + game_object().path() + ": " + what);
}

engine::GameObject* ModeManager::entry(const std::vector<engine::Ref<engine::GameObject>>& list,
                                       int32_t index) {
    // The sign is tested before the cast to an unsigned size. With five entries, 0 to 4 are looked
    // up, and -1 and 5 give null.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

engine::GameObject* ModeManager::current_car() {
    const int32_t car = PlayerSelectionController::currentPlayer;
    engine::GameObject* object = entry(players, car);
    if (!object)
        report("there is no car " + std::to_string(car) + " in players; the car steps are skipped");
    return object;
}

// ---- the start sequence ----

void ModeManager::start() {
    keep_awake();
    // Comes before show_level and place_car, which choose by the stored level.
    read_level();
    show_level();
    changepositions();
    hide_next_on_last_level();
    begin_driving();
    // Must follow begin_driving, which turns the controls on in a mode with starts_controls; the
    // other way round they would stay on screen.
    if (table().controls_hidden_at_start)
        if (engine::GameObject* c = controls()) c->set_active(false);
    remove_foreign_rules();
    if (table().sets_engine_limits) set_engine_limits();
    show_own_camera_button();
    ask_driving_banners();
}

void ModeManager::changepositions() {
    // Another stored level leaves the car where the scene put it.
    if (level_in_range()) place_car();
}

// Also on a stored level the mode does not have: the car stands where the
// scene put it.
void ModeManager::begin_driving() {
    if (engine::GameObject* car = current_car()) car->set_active(true);
}

void ModeManager::keep_awake() {
    engine::Platform::current().set_sleep_timeout(engine::Platform::kSleepNever);
}

void ModeManager::read_level() {
    const ModeFacts& f = table().facts;
    // A mode without a key for its current level plays as level 0.
    Levelindex = f.current_key ? engine::Prefs::current().get_int(f.current_key) : 0;
}

void ModeManager::place_car() {
    engine::GameObject* car = current_car();
    const engine::GameObject* point = entry(starting_positions, Levelindex);
    if (!point) {
        report("there is no starting point for level " + std::to_string(Levelindex) +
               "; the car stays where the scene put it");
        return;
    }
    // No report here: current_car has already logged the missing car.
    if (!car) return;
    const engine::Transform& start = point->transform();
    car->transform().set_position(start.position());
    car->transform().set_rotation(start.rotation());
    if (!table().near_camera_on_place) return;
    auto* camera = rccamera ? rccamera->get_component<vehicle::VehicleCamera>() : nullptr;
    if (!camera) {
        report("rccamera has no VehicleCamera; its distance is left as it is");
        return;
    }
    camera->set_distance(cameraas::kNearDistance);
    camera->set_height(cameraas::kNearHeight);
}

void ModeManager::remove_foreign_rules() {
    engine::GameObject* car = current_car();
    if (!car) return;
    for (const char* name : table().foreign_rules) {
        if (!name) continue;
        // Looked up by name: the modes do not build on the rules.
        const engine::ClassInfo* type = engine::TypeRegistry::instance().find(name);
        // A name the registry does not know is passed over without a report, as is a rule this car
        // does not carry.
        if (engine::Component* rule = type ? car->get_component(*type) : nullptr)
            engine::destroy(rule);
    }
}

void ModeManager::set_engine_limits() {
    engine::GameObject* car = current_car();
    auto* controller = car ? car->get_component<vehicle::VehicleController>() : nullptr;
    if (!controller) return;
    controller->set_max_engine_torque(kEngineTorque);
    controller->set_max_speed(kMaxSpeed);
}

void ModeManager::show_own_camera_button() {
    const int32_t car = PlayerSelectionController::currentPlayer;
    // A car index outside the five slots leaves the buttons as the scene has them. For car 2, slot
    // 2 goes on and slots 0, 1, 3 and 4 go off; a shorter list is served as far as it reaches.
    if (car < 0 || car >= kCarCount) return;
    for (int32_t slot = 0; slot < kCarCount; ++slot)
        if (static_cast<size_t>(slot) < button_camera.size())
            engine::set_active(button_camera[slot], slot == car);
}

void ModeManager::ask_driving_banners() {
    CallAds::ask([](CallAds& a) {
        a.Hide_Double_banners();
        a.Hide_Bottom_Banner();
        a.Show_Top_Banners();
    });
}

// ---- ad breaks ----

void ModeManager::begin_ad_break() {
    engine::set_active(ADLoading, true);
    if (engine::GameObject* c = controls()) c->set_active(false);
}

void ModeManager::middle_of_ad_break() {
    CallAds::ask([](CallAds& a) {
        a.hide_Top_Banners();
        a.Hide_Bottom_Banner();
        a.Show_intercetial();
    });
}

void ModeManager::end_ad_break(bool top_first) {
    CallAds::ask([top_first](CallAds& a) {
        // Both orders ask for the same two banners; the flag only decides whether the top ones are
        // asked for before or after the bottom one.
        if (top_first) a.Show_Top_Banners();
        a.Show_Bottom_Banner();
        if (!top_first) a.Show_Top_Banners();
    });
    engine::set_active(ADLoading, false);
}

void ModeManager::show_bottom_banner() {
    CallAds::ask([](CallAds& a) { a.Show_Bottom_Banner(); });
}

void ModeManager::hide_end_panels() {
    engine::set_active(PausePanel, false);
    engine::set_active(CompletePanel, false);
    engine::set_active(FailPanel, false);
}

void ModeManager::load(const char* scene) {
    engine::World::current().scenes().load_scene(scene);
    CallAds::ask([](CallAds& a) { a.Hide_Bottom_Banner(); });
}

// ---- pause, resume, home, restart ----

// The world stands still at the press; the ad break and the panel follow.
void ModeManager::PauseGame() {
    // Both tests are needed. A resume during the ad break clears pausing_ while the routine still
    // runs, and without the second test a new press would start another break on top of it.
    if (pausing_ || pause_routine_.running()) return;
    pausing_ = true;
    const engine::GameObject* shown = controls();
    // Read before the routine starts, because begin_ad_break hides the controls and the answer
    // would then be false every time.
    controls_hidden_by_pause_ = shown && shown->active_self();
    engine::Time::set_time_scale(0);
    pause_routine_ = engine::start_routine(this, LoadingPause());
    show_bottom_banner();
}

engine::Routine ModeManager::ad_break_then_show(engine::Ref<engine::GameObject> ModeManager::*panel,
                                                bool top_first, AfterBreak after) {
    // Home can be pressed from the pause panel, where the time scale is 0. The waits below run in
    // the world's time on this path, so without this they would not end and the menu would not
    // load.
    if (after == AfterBreak::LoadMenu) engine::Time::set_time_scale(1);
    const bool real_time = after == AfterBreak::Pause;
    begin_ad_break();
    // Only the pause waits in real time, since PauseGame has already stopped the world.
    co_await (real_time ? engine::wait_realtime(kAdBreak) : engine::wait_seconds(kAdBreak));
    middle_of_ad_break();
    co_await (real_time ? engine::wait_realtime(kAdBreak) : engine::wait_seconds(kAdBreak));
    end_ad_break(top_first);
    engine::set_active(this->*panel, true);
    // The resume cleared pausing_ and set the world moving, so both are put back here to match the
    // panel now on screen; the next resume undoes them again.
    if (after == AfterBreak::Pause) {
        // Also after a resume that came during the break: the panel holds the world.
        engine::Time::set_time_scale(0);
        pausing_ = true;
    }
    // On the way to the menu the interstitial is asked for at 2 s, the loading panel shows at 4 s
    // and the scene loads at 7 s.
    if (after != AfterBreak::LoadMenu) co_return;
    co_await engine::wait_seconds(kHomeLoading);
    load("MainMenu");
}

engine::Routine ModeManager::LoadingPause() {
    return ad_break_then_show(&ModeManager::PausePanel, false, AfterBreak::Pause);
}

// Only what the pause hid comes back: no controls during a cut-scene, on a
// car parked or failed, or under a panel that ended the level.
void ModeManager::ResumeGame() {
    engine::Time::set_time_scale(1);
    engine::set_active(PausePanel, false);
    CallAds::ask([](CallAds& a) { a.Hide_Bottom_Banner(); });
    // The flag is false when the controls were already hidden at the press, so a cut-scene stays
    // without them. The level_over test covers a level that ended after the press.
    if (controls_hidden_by_pause_ && !level_over())
        if (engine::GameObject* c = controls()) c->set_active(true);
    controls_hidden_by_pause_ = false;
    pausing_ = false;
}

void ModeManager::Home() {
    // Settles the level before the ad break, so that no ending can run during the seconds until
    // the menu loads.
    leave_level();
    hide_end_panels();
    engine::start_routine(this, LoadHome());
}

engine::Routine ModeManager::LoadHome() {
    return ad_break_then_show(&ModeManager::LoadingPanel, false, AfterBreak::LoadMenu);
}

void ModeManager::Restart() {
    leave_level();
    engine::set_active(LoadingPanel, true);
    hide_end_panels();
    // A restart from the pause panel finds the time scale at 0; the world moves again before the
    // reload is scheduled.
    engine::Time::set_time_scale(1);
    schedule("delayrestart", kReloadDelay);
}

void ModeManager::delayrestart() {
    load(table().facts.scene);
}

// ---- control schemes ----

void ModeManager::chnage_rcc_control() {
    // The first press after a scene starts always gives the touch buttons.
    if (ControlIndex < 0 || ControlIndex > 2) return;
    // Selects first and steps after: presses from 0 give schemes 0, 1, 2 and then 0 again. The
    // three direct buttons below do not move ControlIndex, so the cycle goes on from its own last
    // place.
    select_scheme(ControlIndex);
    ControlIndex = (ControlIndex + 1) % 3;
}

void ModeManager::select_scheme(int32_t scheme) {
    vehicle::VehicleSettings::set_control_scheme(scheme);
}

void ModeManager::steeringss() {
    select_scheme(vehicle::VehicleSettings::kSteeringWheel);
}

void ModeManager::tiltss() {
    select_scheme(vehicle::VehicleSettings::kTilt);
}

void ModeManager::btnss() {
    select_scheme(vehicle::VehicleSettings::kTouchButtons);
}
