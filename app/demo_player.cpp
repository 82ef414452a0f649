/*
 * Polls the game once per frame and carries out a fixed table of button presses, at most one a
 * frame. A single index walks the table and only moves forward; once it is at the end, the
 * autopilot gets the car as soon as the driving scene has one. While an autopilot runs, the level
 * is compared with what was last printed, and only changes go to the output stream. A level result
 * or a wait that lasts too long sets a flag, after which further frames do nothing.
 */
#include "app/demo_player.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "app/autopilot_start.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/button.h"
#include "game/modes/LevelManager.h"
#include "game/modes/ZoneTags.h"
#include "game/shell/PrefKeys.h"
#include "packages/vehicle/vehicle_controller.h"

namespace cargame {

namespace {

// What the demo player presses, each once, as soon as the player could: the
// scene it is in, the button, and what the step is called.
struct DemoStep {
    const char* scene;
    const char* button;
    // Completes the sentence "the player ..." in the printed lines.
    const char* what;
};

// Order matters: pressing a later entry gives up the ones before it. The two Next entries share
// one button and are timed from the same moment, so the second press can follow on the next frame
// if the button stays pressable.
constexpr DemoStep kSteps[] = {
    {"Splash", "/Canvas/Privacy Panel/Accept", "accepts the privacy notice"},
    {"Loading", "/Canvas/Reward Panel/Daily/Day0/Claim", "claims the first daily reward"},
    {"Loading", "/Canvas/Reward Panel/Close", "closes the reward panel"},
    {"MainMenu", "/Claim Canvas/ClaimPanel/Claim", "claims the welcome coins"},
    {"MainMenu", "/Menu Canvas/MainMenuPanel/Play", "presses PLAY"},
    {"MainMenu", "/Menu Canvas/ModePanel/Next", "turns to the next mode"},
    {"MainMenu", "/Menu Canvas/ModePanel/Next", "turns to city driving"},
    {"MainMenu", "/Menu Canvas/ModePanel/Cards/mode3/Select", "chooses city driving"},
    {"MainMenu", "/Menu Canvas/LevelsPanel2/Grid/Level1", "chooses level 1"},
};
// The steps up to here are the start-up chain.
constexpr size_t kChainSteps = 4;
constexpr const char* kLevelScene = "Driving";

// The zones of a level tagged as checkpoints, and how many of them are still up.
struct Checkpoints {
    size_t all = 0;
    size_t up = 0;
};

// Counts the object itself and its whole subtree, inactive objects included. A checkpoint that is
// no longer active counts as passed: 5 tagged with 3 active gives all = 5, up = 3, so 2 passed.
void count_checkpoints(const engine::GameObject& object, Checkpoints& count) {
    if (object.tag() == zone_tags::kCheckpoint) {
        ++count.all;
        if (object.active_in_hierarchy()) ++count.up;
    }
    for (const engine::GameObject* child : object.children()) count_checkpoints(*child, count);
}

bool shown(const engine::Ref<engine::GameObject>& panel) {
    return panel && panel->active_in_hierarchy();
}

// A frozen body is what counts as parked; with no player car or no body the answer is false.
bool car_frozen() {
    const vehicle::VehicleController* car = vehicle::VehicleController::active_player();
    const auto* body = car ? car->get_component<engine::RigidBody>() : nullptr;
    return body && body->frozen();
}

}  // namespace

std::string DemoPlayer::seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// Without the chain the index starts past the last step, so nothing is ever pressed.
DemoPlayer::DemoPlayer(std::ostream& out, bool chain)
    : out_(out),
      chain_(chain),
      next_step_(chain ? 0 : std::size(kSteps)),
      ready_since_(std::size(kSteps), -1) {}

void DemoPlayer::after_frame(engine::World& world) {
    if (done_ || gave_up_) return;
    const double now = engine::Time::unscaled_time();
    if (waiting_since_ < 0) waiting_since_ = now;
    // Each press restarts the wait, so kStepPatience limits one wait and not the whole run. The
    // patience check runs last, so a button or car that turns up on the frame the time runs out
    // still counts.
    if (press_next_step(world, now)) waiting_since_ = now;
    drive_when_the_car_is_out(world);
    watch_level(world);
    wait_patiently(world, now);
}

bool DemoPlayer::press_next_step(engine::World& world, double now) {
    see_buttons(world, now);
    // With next_step_ at 0 and only step 3 ready, steps 0, 1 and 2 are reported as skipped and
    // step 3 is pressed, all in this frame.
    const size_t ready = first_ready_step(now);
    if (ready >= std::size(kSteps)) return false;
    while (next_step_ < ready) skip_step();
    press_step(world);
    return true;
}

void DemoPlayer::see_buttons(engine::World& world, double now) {
    const std::string& scene = world.active_scene().name();
    for (size_t k = next_step_; k < std::size(kSteps); ++k) {
        const engine::Button* button = nullptr;
        if (scene == kSteps[k].scene)
            if (const engine::GameObject* object = world.find_path(kSteps[k].button))
                button = object->get_component<engine::Button>();
        // Ready only when a finger would reach it: nothing covers it (an ad,
        // a loading panel) and it can be pressed.
        if (!button || !button->can_click() || !finger_.why_not(world, *button).empty()) {
            // Any break starts the count afresh: a button up at 2.0 s, covered at 2.1 s and free
            // again at 2.2 s is due at 2.45 s.
            ready_since_[k] = -1;
        } else if (ready_since_[k] < 0) {
            ready_since_[k] = now;
        }
    }
}

size_t DemoPlayer::first_ready_step(double now) const {
    for (size_t k = next_step_; k < std::size(kSteps); ++k)
        if (ready_since_[k] >= 0 && now - ready_since_[k] + engine::kTimeEpsilon >= kReaction)
            return k;
    return std::size(kSteps);
}

void DemoPlayer::skip_step() {
    out_ << "demo: skipped, this save is past it: the player " << kSteps[next_step_].what
         << std::endl;
    step_done();
}

// Needs see_buttons to have found this step's button in the same frame: neither the object nor its
// component is checked for null here.
void DemoPlayer::press_step(engine::World& world) {
    const DemoStep& step = kSteps[next_step_];
    auto* button = world.find_path(step.button)->get_component<engine::Button>();
    out_ << "demo: the player " << step.what << " (" << step.button << ")" << std::endl;
    step_done();
    finger_.tap(world, *button);
}

// Presses and skips both pass through here one step at a time, so the index equals kChainSteps
// exactly once and the line appears even when the whole chain was skipped.
void DemoPlayer::step_done() {
    ++next_step_;
    if (next_step_ == kChainSteps)
        out_ << "demo: the start-up chain is done; the main menu is up" << std::endl;
}

void DemoPlayer::wait_patiently(engine::World& world, double now) {
    // Once the autopilot has been started there is no time limit: a level may take as long as it
    // needs.
    if (!chain_ || driving_ || gave_up_ || now - waiting_since_ < kStepPatience) return;
    const std::string scene = world.active_scene().name();
    if (next_step_ < std::size(kSteps)) {
        const DemoStep& step = kSteps[next_step_];
        give_up(std::string(step.button) + " (the player " + step.what + ") never came", scene);
    } else {
        give_up("the car of the chosen level never came out", scene);
    }
}

void DemoPlayer::give_up(const std::string& why, const std::string& scene) {
    gave_up_ = true;
    out_ << "demo: gave up after " << seconds_text(kStepPatience) << " s in \"" << scene
         << "\": " << why << "; the demo ends" << std::endl;
}

// The player who chose the level hands it to the autopilot as soon as the car
// stands at its start.
void DemoPlayer::drive_when_the_car_is_out(engine::World& world) {
    if (driving_ || next_step_ < std::size(kSteps) || world.active_scene().name() != kLevelScene ||
        !vehicle::VehicleController::active_player())
        return;
    // Set once and never cleared, so the car is handed over a single time.
    driving_ = true;
    start_autopilot(world);
}

void DemoPlayer::watch_level(engine::World& world) {
    const LevelManager* manager = engine::find_first<LevelManager>();
    // Asks for a running autopilot rather than driving_, so a level is also followed when
    // something else started the autopilot.
    if (!manager || !running_autopilot(world) || done_) return;
    const engine::GameObject* level = LevelManager::entry(manager->levels, manager->Levelindex);
    if (!level) return;
    const std::string name = "level " + std::to_string(manager->Levelindex + 1) + " of \"" +
                             world.active_scene().name() + "\"";
    Checkpoints count;
    count_checkpoints(*level, count);
    // The stored pointer is only compared, never followed; a different level object starts the
    // counts again.
    if (level != watched_) {
        // The level is under way once its car is out.
        if (!vehicle::VehicleController::active_player()) return;
        // Checkpoints already down at this moment go in as passed and are not announced.
        start_watching(*level, name, count.all, count.all - count.up);
    }
    const double at = engine::Time::time() - started_;
    // Several may fall in one frame: with 5 in all, 1 announced and 2 still up, this prints
    // numbers 2 and 3.
    for (; passed_ < checkpoints_ - count.up; ++passed_)
        out_ << "demo: checkpoint " << passed_ + 1 << " of " << checkpoints_ << " passed at "
             << seconds_text(at) << " s" << std::endl;
    if (!parked_ && car_frozen()) {
        parked_ = true;
        out_ << "demo: parked at " << seconds_text(at) << " s" << std::endl;
    }
    // Looked at after checkpoints and parking, so their lines precede the result when all happen
    // in one frame.
    if (shown(manager->CompletePanel) || shown(manager->FailPanel)) {
        done_ = true;
        say_result(*manager, name);
    }
}

void DemoPlayer::start_watching(const engine::GameObject& level, const std::string& name,
                                size_t checkpoints, size_t passed) {
    watched_ = &level;
    checkpoints_ = checkpoints;
    passed_ = passed;
    parked_ = false;
    // Printed times count from here in Time::time(), not in the unscaled time used for the waits.
    started_ = engine::Time::time();
    out_ << "demo: the autopilot drives " << name << " (" << checkpoints_
         << " checkpoints, then the parking zone)" << std::endl;
}

void DemoPlayer::say_result(const LevelManager& manager, const std::string& name) {
    // Failure is tested first, so it wins if both panels are up.
    if (shown(manager.FailPanel)) {
        out_ << "demo: " << name << " failed" << std::endl;
        return;
    }
    const engine::Prefs& prefs = engine::Prefs::current();
    out_ << "demo: " << name << " complete: " << prefs.get_int(PrefKeys::UserMoney) << " coins and "
         << prefs.get_int(PrefKeys::TotalScore) << " tokens now" << std::endl;
}

}  // namespace cargame
