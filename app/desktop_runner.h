#pragma once
// The game in a window on the desktop: the SDL window and its GL drawing, the
// mixer's sound, the player's mouse, touch, keyboard and controllers (and the
// device's tilt they stand in for), and the frame loop that ties them to the
// application. A screenshot run steps the game at its fixed frame step (as
// fast as it draws) and saves the picture at the asked game time, so the
// picture is the same on every machine.

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/ad_overlay.h"
#include "app/camera_shake.h"
#include "app/desktop_driving.h"
#include "app/desktop_tilt.h"
#include "engine/gl/gl_render_backend.h"
#include "engine/ui/ui_pointer.h"
#include "engine/window/frame_pacer.h"

namespace engine {
class Application;
class MixerAudioBackend;
class Window;
}  // namespace engine

namespace cargame {

struct DesktopOptions {
    // The build list's first scene when empty.
    std::string scene;
    // A screenshot run: the picture goes to this PNG file at `screenshot_at`
    // seconds of real game time (unscaled), then the game quits.
    std::string screenshot;
    double screenshot_at = 0;
    // Stops after this many seconds of real game time; 0: until the player quits.
    double duration = 0;
    // The autopilot drives the level from the first frame (F2 toggles it anyway).
    bool autopilot = false;
};

// Opens the window (1280x720, resizable; vsync except for screenshots, which
// run as fast as they draw); nullptr and *why when there is none to be had.
// Where vsync is unavailable the running game sleeps between frames to hold
// the display's refresh rate (60 frames a second when the display does not say).
std::unique_ptr<engine::Window> open_game_window(bool for_screenshot, std::string* why);

class DesktopRunner {
  public:
    DesktopRunner(engine::Application& app, engine::Window& window, DesktopOptions options,
                  std::ostream& out);
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Runs until the player or the game quits, the screenshot is taken or
    // SIGTERM, SIGHUP or SIGINT comes (the game then quits at the next frame).
    // Returns the exit code: 1 when no scene could be started, the drawing
    // could not be set up or the screenshot not written. In the browser the
    // page calls each frame and run() does not return once the game is running.
    int run();

    // The steps of run(), for tests that drive the window frame by frame:
    // set_up() makes the drawing and the sound ready; start() does that and
    // boots (or loads the scene).
    bool set_up();
    bool start();
    void frame(double real_dt);
    engine::GlRenderBackend& backend() { return backend_; }

  private:
    using Clock = std::chrono::steady_clock;

    // One pass of the loop: the exit code once the run is over.
    std::optional<int> loop_step();
    void handle_window();
    void handle_keys();
    void draw();
    bool screenshot_due() const;
    // The pacing of a run whose swap does not wait for the display; none for
    // a screenshot run or with vsync.
    std::optional<engine::FramePacer> frame_pacer(bool fixed) const;
    bool write_screenshot();

    engine::Application& app_;
    engine::Window& window_;
    DesktopOptions options_;
    bool autopilot_started_ = false;
    std::ostream& out_;
    engine::GlRenderBackend backend_;
    std::unique_ptr<engine::MixerAudioBackend> audio_;
    engine::UiPointer pointer_;
    AdOverlay overlay_;
    DesktopDriving driving_;
    DesktopTilt tilt_;
    CameraShake shake_;
    // The scene whose meshes, textures and clips were last made ready.
    std::string prepared_scene_;
    bool fixed_step_ = false;
    std::optional<engine::FramePacer> pacer_;
    Clock::time_point last_frame_;
};

}  // namespace cargame
