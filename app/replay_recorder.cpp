/*
 * Records a headless run by hooking into it at two points: a click observer gathers button paths
 * as they are pressed, and end_frame(), called by run_headless, closes each frame with those
 * clicks and the car's inputs. The starting state is captured in the constructor, so the recorder
 * has to exist before the run begins. The file is written only after the whole run has succeeded.
 */
#include "app/replay_recorder.h"

#include <utility>

#include "app/headless_runner.h"
#include "app/state_hash.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "packages/vehicle/vehicle_controller.h"

namespace cargame {

namespace {

// Copies the store's contents now, since the run may change them and a replay has to start from
// the values before it.
ReplayFile start_of(engine::Application& app, std::string scene, std::optional<int> level) {
    ReplayFile file;
    file.seed = app.options().seed;
    file.frame_step = app.frame_step();
    file.scene = std::move(scene);
    file.level = level;
    file.start_save = app.prefs().contents();
    file.clock = ReplayClock::here_and_now();
    return file;
}

}  // namespace

int ReplayRecorder::record(engine::Application& app, const Recording& recording,
                           std::ostream& out) {
    ReplayRecorder recorder(app, recording.scene, recording.level);
    // The callback holds the recorder by reference, which is sound because the recorder lives
    // until record() returns.
    const int code = run_headless(app, recording.scene, recording.seconds, out, false,
                                  recording.autopilot, [&recorder] { recorder.end_frame(); });
    if (code != 0) {
        out << "record: the run failed; nothing was written to " << recording.file.string()
            << std::endl;
        return code;
    }
    std::string why;
    if (!recorder.file().write(recording.file, &why)) {
        out << "record: " << why << std::endl;
        return 1;
    }
    out << "record: " << recorder.file().frames.size() << " frames written to "
        << recording.file.string() << ", state hash "
        << StateHash::hex(StateHash::of(app.world(), app.prefs().contents())) << std::endl;
    return 0;
}

// file_ has to be initialised before clock_, which reads its start time from it; the order of the
// members in the class decides this.
ReplayRecorder::ReplayRecorder(engine::Application& app, std::string scene,
                               std::optional<int> level)
    : file_(start_of(app, std::move(scene), level)), clock_(app.world(), file_.clock) {
    engine::Button::set_click_observer(
        [this](engine::Button& button) { clicks_.push_back(button.game_object().path()); });
}

// The observer holds this object's address, so a click after destruction would reach a dead
// recorder if it stayed set.
ReplayRecorder::~ReplayRecorder() {
    engine::Button::set_click_observer(nullptr);
}

void ReplayRecorder::end_frame() {
    ReplayFile::Frame frame;
    // With no active player car, frame.car stays empty, which differs from a car whose inputs are
    // all zero.
    if (const vehicle::VehicleController* car = vehicle::VehicleController::active_player())
        frame.car = ReplayFile::CarInputs{car->throttle(), car->brake(), car->steer(),
                                          car->handbrake(), car->indicator()};
    frame.clicks = std::move(clicks_);
    // A moved-from vector has no specified contents, so it is cleared before it gathers the next
    // frame's clicks.
    clicks_.clear();
    file_.frames.push_back(std::move(frame));
}

}  // namespace cargame
