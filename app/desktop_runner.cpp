#include "app/desktop_runner.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "app/autopilot_start.h"
#include "app/back_button.h"
#include "app/quit_signals.h"
#include "engine/app/application.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/gl/gl_png_writer.h"
#include "engine/input/input.h"
#include "engine/mixer/mixer_audio_backend.h"
#include "engine/ui/frame_pass.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/browser_page.h"
#endif

namespace cargame {

namespace {

// A frame that took longer (a stall, a breakpoint) counts as this long, so the
// game does not leap ahead.
constexpr double kLongestRealFrame = 0.25;

}  // namespace

std::unique_ptr<engine::Window> open_game_window(bool for_screenshot, std::string* why) {
    engine::WindowSettings settings;
    settings.title = "cargame";
    settings.vsync = !for_screenshot;
    return engine::Window::open(settings, why);
}

DesktopRunner::DesktopRunner(engine::Application& app, engine::Window& window,
                             DesktopOptions options, std::ostream& out)
    : app_(app), window_(window), options_(std::move(options)), out_(out) {}

DesktopRunner::~DesktopRunner() {
    // This body runs before the members are destroyed, so the global current backend is cleared
    // while the mixer still exists and is not left pointing at freed memory.
    if (audio_) engine::AudioBackend::set_current(nullptr);
}

bool DesktopRunner::set_up() {
    std::string why;
    if (!backend_.init(&why)) {
        engine::Log::error("cannot draw in the window: " + why);
        return false;
    }
    // Sound is welcome, not needed: without a device the game stays silent.
    audio_ = engine::MixerAudioBackend::open(&why);
    if (audio_) {
        engine::AudioBackend::set_current(audio_.get());
    } else {
        engine::Log::warning("no sound: " + why);
    }
    return true;
}

bool DesktopRunner::start() {
    if (!set_up()) return false;
    engine::World& world = app_.world();
    const engine::Scene* before = &world.active_scene();
    if (options_.scene.empty()) {
        app_.boot();
    } else {
        world.scenes().load_scene(options_.scene);
    }
    // The outcome of the request is looked at only after this tick, which is given zero seconds.
    app_.tick(0);
    if (&world.active_scene() == before) {
        engine::Log::error("no scene could be started; see the lines above");
        return false;
    }
    return true;
}

int DesktopRunner::run() {
    if (!start()) {
        app_.quit();
        return 1;
    }
    // SDL quits on SIGINT and SIGTERM only: SIGHUP (the terminal closed)
    // would end the game unsaved. These stand in for SDL's while the game runs.
    const QuitSignals signals;
    out_ << "cargame: the game is in its window" << std::endl;
    fixed_step_ = !options_.screenshot.empty();
    pacer_ = frame_pacer(fixed_step_);
    last_frame_ = Clock::now();
#ifdef __EMSCRIPTEN__
    // From here on the page's animation frames drive the loop and this call
    // does not return. Its stack is reused meanwhile: what the frames use
    // (this runner, the application, the page) lives elsewhere.
    static std::optional<BrowserPage> page;
    page.emplace(app_);
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* runner = static_cast<DesktopRunner*>(self);
            const std::optional<int> done = runner->loop_step();
            page->after_frame();
            if (done) emscripten_cancel_main_loop();
        },
        this, 0, 1);
#endif
    for (;;) {
        if (const std::optional<int> done = loop_step()) return *done;
        if (pacer_) std::this_thread::sleep_for(pacer_->sleep_after(Clock::now()));
    }
}

std::optional<int> DesktopRunner::loop_step() {
    if (const int signal = QuitSignals::caught()) {
        out_ << "cargame: " << QuitSignals::name(signal) << " came; the game quits" << std::endl;
        app_.quit();
        return 0;
    }
    if (app_.quit_requested()) {
        app_.quit();
        return 0;
    }
    const Clock::time_point now = Clock::now();
    double real_dt = std::chrono::duration<double>(now - last_frame_).count();
    last_frame_ = now;
    if (fixed_step_) real_dt = app_.frame_step();
    frame(std::min(real_dt, kLongestRealFrame));
    if (fixed_step_ && screenshot_due()) {
        const bool written = write_screenshot();
        app_.quit();
        return written ? 0 : 1;
    }
    if (options_.duration > 0 && engine::Time::unscaled_time() >= options_.duration) app_.quit();
    return std::nullopt;
}

std::optional<engine::FramePacer> DesktopRunner::frame_pacer(bool fixed) const {
    // A screenshot run draws as fast as it can; with vsync the swap keeps time.
    if (fixed || window_.vsync()) return std::nullopt;
    engine::FramePacer pacer(window_.refresh_rate());
    engine::Log::info("vsync is off: the window holds " +
                      std::to_string(static_cast<int>(std::lround(pacer.rate()))) +
                      " frames a second by sleeping");
    return pacer;
}

void DesktopRunner::frame(double real_dt) {
    handle_window();
    handle_keys();
    app_.tick(real_dt);
    // The flag makes this happen once, so F2 can hand the car back without the autopilot starting
    // again on the next frame.
    if (options_.autopilot && !autopilot_started_) {
        start_autopilot(app_.world());
        autopilot_started_ = true;
    }
    shake_.update(app_.platform().vibrate_count(), static_cast<float>(real_dt));
    // The window's picture is gone after the swap: keep the one to save.
    if (!options_.screenshot.empty() && screenshot_due()) backend_.capture_frames(true);
    draw();
}

void DesktopRunner::handle_window() {
    engine::Input& input = engine::Input::current();
    const engine::WindowEvents events = window_.pump(input);
    if (events.quit) app_.quit();
    if (events.focus_lost || events.minimised) app_.go_background();
    if (events.focus_gained || events.restored) app_.go_foreground();
    const glm::vec2 screen(window_.drawable_size());
    // A full-screen ad takes every touch; the scene's UI gets the rest.
    const bool ad_took_pointer = overlay_.handle_pointer(input, screen);
    if (!ad_took_pointer) pointer_.update(app_.world(), input, screen);
    tilt_.update(input, app_.world(), screen, !ad_took_pointer);
    driving_.update(input);
}

void DesktopRunner::handle_keys() {
    const engine::Input& input = engine::Input::current();
    if (input.key_pressed(engine::Key::F11)) window_.toggle_fullscreen();
    // F2 lets the autopilot drive the level, or hands the car back.
    if (input.key_pressed(engine::Key::F2)) toggle_autopilot(app_.world());
    const glm::vec2 screen(window_.drawable_size());
    // Esc is the phone's back button: it presses the back or pause button
    // the player can see (on the main menu, the quit button).
    if (input.key_pressed(engine::Key::Escape)) press_back_button(app_.world(), screen);
    // C does what the camera button on screen does: the next view of the car.
    if (input.key_pressed(engine::Key::C)) press_camera_button(app_.world(), screen);
    // R takes the way back to the road, while the button on screen offers it.
    if (input.key_pressed(engine::Key::R)) press_recover_button(app_.world(), screen);
}

void DesktopRunner::draw() {
    engine::World& world = app_.world();
    // Textures and meshes of a new scene become GL objects before its first
    // frame is drawn.
    if (world.active_scene().name() != prepared_scene_) {
        backend_.prepare(&world);
        if (audio_) audio_->prepare_all();
        prepared_scene_ = world.active_scene().name();
    }
    // Set on every frame, so a quality level changed during the tick already holds for this
    // frame's drawing.
    backend_.set_quality_level(app_.platform().quality_level());
    const glm::vec2 screen(window_.drawable_size());
    engine::FrameExtras extras;
    extras.adjust_view = [this](engine::FrameView& view) { shake_.apply(view); };
    extras.over_ui = [this, screen](engine::RenderBackend& backend) {
        overlay_.draw(backend, screen);
    };
    engine::submit_frame(world, backend_, screen, extras);
    window_.swap();
}

bool DesktopRunner::screenshot_due() const {
    // Frame steps added up can land a hair under the asked time. The epsilon counts that as
    // reached, so 60 steps of 1/60 s meet a target of 1 s instead of needing a 61st.
    return engine::Time::unscaled_time() + engine::kTimeEpsilon >= options_.screenshot_at;
}

bool DesktopRunner::write_screenshot() {
    std::string why;
    if (!engine::write_png(backend_.read_pixels(), options_.screenshot, &why)) {
        engine::Log::error("cannot write the screenshot " + options_.screenshot + ": " + why);
        return false;
    }
    out_ << "cargame: screenshot at " << engine::Time::unscaled_time() << " s written to "
         << options_.screenshot << std::endl;
    return true;
}

}  // namespace cargame
