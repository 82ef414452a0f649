/*
 * Plays a recorded run again without a window and prints a hash of the state it ends in. play
 * reads the file, puts the starting save into a temporary folder, builds an Application from the
 * recorded settings and hands over to run, which starts the scene and then ticks, presses and
 * steers frame by frame. A missing button or car is logged and sets off_course_ while the run goes
 * on; at the end that flag makes the exit code 1.
 */
#include "app/replay_player.h"

#include <memory>
#include <optional>
#include <string>

#include "app/quit_signals.h"
#include "app/service_setup.h"
#include "app/state_hash.h"
#include "app/temp_folder.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs_file.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"
#include "engine/ui/button.h"
#include "packages/vehicle/vehicle_controller.h"

namespace cargame {

namespace {

// For a replay that cannot be played at all: an unreadable or refused file, or a scene the content
// lacks. Failures while setting up or running give 1.
constexpr int kUnplayable = 2;

// Counts from 1, while the refusals of ReplayFile count from 0: its "frames[3]" is "frame 4" here.
std::string frame_name(size_t frame) {
    return "replay: frame " + std::to_string(frame + 1);
}

std::string scene_shown(const ReplayFile& file) {
    if (file.scene.empty()) return "the build list's first scene";
    std::string text = "scene \"" + engine::log_escape(file.scene) + "\"";
    if (file.level) text += " (level " + std::to_string(*file.level) + ")";
    return text;
}

}  // namespace

int ReplayPlayer::play(const std::filesystem::path& path,
                       const std::vector<std::filesystem::path>& content_roots, std::ostream& out,
                       std::ostream& err) {
    std::string why;
    const std::optional<ReplayFile> file = ReplayFile::read(path, &why);
    if (!file) {
        err << "cargame: --replay: " << engine::log_escape(why) << '\n';
        return kUnplayable;
    }
    // Declared first so it outlives the store that lives in it.
    const TempFolder save(TempFolder::kReplayPrefix);
    // Has to be on disk before the Application is built, which gets this folder as its save_dir.
    if (!engine::PrefsFile(save.path()).write(file->start_save)) {
        err << "cargame: --replay: cannot write the starting save into " << save.path().string()
            << '\n';
        return 1;
    }
    engine::AppOptions options;
    options.save_dir = save.path();
    options.content_roots = content_roots;
    options.frame_step = file->frame_step;
    options.seed = file->seed;
    engine::Application app(std::move(options), std::make_unique<engine::HeadlessPlatform>());
    connect_services(app);
    // With a recorded scene a failed load does not end the run yet: the check below decides
    // whether that scene is known, and reports it if not.
    if (!app.load_content() && file->scene.empty()) return 1;
    // The name only ever reaches the loader once the content is known to hold it.
    if (!file->scene.empty() && !app.content().knows_scene(file->scene)) {
        err << "cargame: --replay: " << engine::log_escape(path.string()) << ": the recorded scene "
            << engine::PrefsFile::quoted_for_log(file->scene)
            << " is not one of the content's scenes\n";
        return kUnplayable;
    }
    // Made after `app` and so destroyed before it, because the player's clock refers to the app's
    // world.
    ReplayPlayer player(app, *file);
    return player.run(out);
}

// Making clock_ puts the recorded time in force before run starts the scene.
ReplayPlayer::ReplayPlayer(engine::Application& app, const ReplayFile& file)
    : app_(app), file_(file), clock_(app.world(), file.clock) {}

int ReplayPlayer::run(std::ostream& out) {
    engine::World& world = app_.world();
    // Kept to compare addresses after the first tick: if the active scene is still this one,
    // nothing was started.
    const engine::Scene* before = &world.active_scene();
    if (file_.scene.empty())
        app_.boot();
    else
        world.scenes().load_scene(file_.scene);
    // Before the line that says the frames begin, so a signal after it is caught.
    const QuitSignals signals;
    out << "replay: " << scene_shown(file_) << ", " << file_.frames.size() << " frames of "
        << file_.frame_step << " s, seed " << file_.seed << std::endl;
    const double step = app_.frame_step();
    for (size_t i = 0; i < file_.frames.size(); ++i) {
        // Looked at before the tick, so `i` is the number of frames played in full.
        if (const int signal = QuitSignals::caught()) return stopped(out, signal, i);
        app_.tick(step);
        if (i == 0 && &world.active_scene() == before) {
            engine::Log::error("no scene could be started; see the lines above");
            app_.quit();
            return 1;
        }
        // The recorded inputs are what the car held at the end of this frame, so they are set
        // after its tick and drive the next one. Setting them before the tick would shift the
        // whole drive by a frame.
        const ReplayFile::Frame& frame = file_.frames[i];
        for (const std::string& path : frame.clicks) press(path, i);
        if (frame.car) hand_over(*frame.car, i);
    }
    // Comes before the hash, which thus covers the world and the store as quitting leaves them.
    // Swapping the two could change the hash.
    app_.quit();
    out << "replay: " << file_.frames.size() << " frames, state hash "
        << StateHash::hex(StateHash::of(world, app_.prefs().contents())) << std::endl;
    if (!off_course_) return 0;
    out << "replay: the run left the recording's way (see the errors above)" << std::endl;
    return 1;
}

// Prints no state hash, since a partial run has none to compare. SIGINT, signal 2, gives exit code
// 130.
int ReplayPlayer::stopped(std::ostream& out, int signal, size_t frames_played) {
    app_.quit();
    const int exit_code = QuitSignals::exit_code(signal);
    out << "replay: " << QuitSignals::name(signal) << " came after " << frames_played << " of "
        << file_.frames.size()
        << " frames; the replay stops unfinished and the game quits (exit code " << exit_code << ")"
        << std::endl;
    return exit_code;
}

void ReplayPlayer::press(const std::string& path, size_t frame) {
    engine::GameObject* object = app_.world().find_path(path);
    auto* button = object ? object->get_component<engine::Button>() : nullptr;
    // A click that returns false counts as a miss, just like a path with no object or an object
    // without a Button.
    if (button && button->click()) return;
    engine::Log::error(frame_name(frame) + ": the recorded button " +
                       engine::PrefsFile::quoted_for_log(path) + " is not there to be pressed");
    off_course_ = true;
}

void ReplayPlayer::hand_over(const ReplayFile::CarInputs& inputs, size_t frame) {
    // Looked up anew for each frame, so no pointer is kept across a scene change. If a car turns
    // up later it takes the inputs again, but off_course_ stays set.
    vehicle::VehicleController* car = vehicle::VehicleController::active_player();
    if (!car) {
        // Once: every later frame would say the same.
        if (!car_missing_)
            engine::Log::error(frame_name(frame) +
                               ": there is no player car to take the recorded inputs");
        car_missing_ = off_course_ = true;
        return;
    }
    car->set_throttle(inputs.throttle);
    car->set_brake(inputs.brake);
    car->set_steer(inputs.steer);
    car->set_handbrake(inputs.handbrake);
    car->set_indicator(inputs.indicator);
}

}  // namespace cargame
