#pragma once
// The player of the headless demo. Started from the first scene, it walks the
// start-up chain as a player would (accepts the privacy notice, claims a
// reward and closes the reward panel, claims the welcome coins) with taps
// through the pointer, as the window's finger would, then chooses
// the first city driving level in the menu, and once the level's car is out
// it lets the autopilot drive. Whenever the autopilot drives a level it says
// how far the car has come: each checkpoint passed, the car parked, and the
// level's result.
//
// It plays on any save: a step the save has already done (the welcome coins
// of an earlier run, today's daily reward) is not offered again, so the
// player goes on with the first later step it can press. A step that does not
// come within kStepPatience ends the demo with one line saying which.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "app/qa_finger.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

class LevelManager;

namespace cargame {

class DemoPlayer {
  public:
    // How long a step's button shows before the player presses it: a panel's
    // buttons settle in the frame after it opens (a reward already claimed
    // turns its claim button off then), and a player looks before tapping.
    static constexpr double kReaction = 0.25;
    // Real seconds of the run the player waits for the next step (or for the
    // chosen level's car) before giving up; the longest wait of a good run is
    // the launch to the privacy notice, about 8 s.
    static constexpr double kStepPatience = 15;

    // `chain`: the player walks the start-up chain and the menu (a run from
    // the first scene); without it, it only watches a level the autopilot
    // drives.
    DemoPlayer(std::ostream& out, bool chain);

    // A look at the game after a frame: at most one press, and what changed.
    void after_frame(engine::World& world);
    // Seconds with one decimal, as the demo prints them.
    static std::string seconds_text(double seconds);

    // The level the autopilot drove has shown its result.
    bool done() const { return done_; }
    // A step did not come in time; the demo said why and is over.
    bool gave_up() const { return gave_up_; }

  private:
    // Presses the step due, or the first later one the player can press when
    // the save has done the steps before it; true when it pressed.
    bool press_next_step(engine::World& world, double now);
    // Marks the steps of the active scene whose button can be pressed now.
    void see_buttons(engine::World& world, double now);
    // The first step from the next one whose button has shown for kReaction;
    // the end of the steps when there is none.
    size_t first_ready_step(double now) const;
    void skip_step();
    void press_step(engine::World& world);
    void step_done();
    void wait_patiently(engine::World& world, double now);
    void give_up(const std::string& why, const std::string& scene);
    void drive_when_the_car_is_out(engine::World& world);
    void watch_level(engine::World& world);
    // A level seen for the first time, with its checkpoints and those
    // already passed.
    void start_watching(const engine::GameObject& level, const std::string& name,
                        size_t checkpoints, size_t passed);
    void say_result(const LevelManager& manager, const std::string& name);

    std::ostream& out_;
    bool chain_;
    size_t next_step_;
    // Per step, since when its button could be pressed without a break; a
    // negative time while it cannot.
    std::vector<double> ready_since_;
    // Since when the player waits for the next step (negative before the first frame).
    double waiting_since_ = -1;
    bool driving_ = false;
    bool gave_up_ = false;
    // What was last said of the level being watched.
    const engine::GameObject* watched_ = nullptr;
    size_t checkpoints_ = 0;
    size_t passed_ = 0;
    bool parked_ = false;
    double started_ = 0;
    bool done_ = false;
    // Taps the steps' buttons through the pointer, as the player's finger.
    QaFinger finger_;
};

}  // namespace cargame
