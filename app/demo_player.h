#pragma once
// The player of the headless demo. Started from the first scene, it walks the
// start-up chain as a player would (accepts the privacy notice, claims a
// reward and closes the reward panel, claims the welcome coins), then chooses
// the first city driving level in the menu, and once the level's car is out
// it lets the autopilot drive. Whenever the autopilot drives a level it says
// how far the car has come: each checkpoint passed, the car parked, and the
// level's result.

#include <cstddef>
#include <ostream>
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

class LevelManager;

namespace cargame {

class DemoPlayer {
  public:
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

  private:
    // Presses the next step's button once it can be pressed; true when it did.
    bool press_next_step(engine::World& world);
    void drive_when_the_car_is_out(engine::World& world);
    void watch_level(engine::World& world);
    // A level seen for the first time, with its checkpoints and those
    // already passed.
    void start_watching(const engine::GameObject& level, const std::string& name,
                        size_t checkpoints, size_t passed);
    void say_result(const LevelManager& manager, const std::string& name);

    std::ostream& out_;
    size_t next_step_;
    bool driving_ = false;
    // What was last said of the level being watched.
    const engine::GameObject* watched_ = nullptr;
    size_t checkpoints_ = 0;
    size_t passed_ = 0;
    bool parked_ = false;
    double started_ = 0;
    bool done_ = false;
};

}  // namespace cargame
