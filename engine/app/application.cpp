#include "engine/app/application.h"

#include <cstdlib>

#include "engine/audio/audio_types.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/service_thread.h"
#include "engine/physics/physics_types.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_types.h"
#include "engine/render/resources.h"
#include "engine/ui/ui_types.h"

namespace engine {

Application::Application(AppOptions options, std::unique_ptr<Platform> platform)
    : options_(std::move(options)), platform_(std::move(platform)) {
    Platform::set_current(platform_.get());
    prefs_ = std::make_unique<Prefs>(options_.save_dir);
    Prefs::set_current(prefs_.get());
    Random::global().seed(options_.seed);
    // Answers still on their way belong to an earlier run.
    ServiceThread::instance().reset();
    register_engine_types();
    install_asset_loaders(options_.content_roots);
    content_ = std::make_unique<ContentLoader>(options_.content_roots);
    world_.scenes().set_source(content_->source());
    platform_->set_background_listener([this](bool paused) {
        // The store is flushed before the game hears of it, so a phone that
        // kills the app in the background keeps everything.
        if (paused) prefs_->on_background();
        world_.send_application_pause(paused);
    });
}

// The listener captures this, so it is taken off before the members go. The current pointers are
// cleared only if they still point here, which leaves those of a later Application alone. world_
// is declared last and so dies first, while the store and platform objects still exist but are no
// longer current.
Application::~Application() {
    prefs_->on_quit();
    platform_->set_background_listener(nullptr);
    if (&Prefs::current() == prefs_.get()) Prefs::set_current(nullptr);
    if (&Platform::current() == platform_.get()) Platform::set_current(nullptr);
}

bool Application::load_content() {
    if (!content_->load_build_list()) return false;
    world_.scenes().set_build_list(content_->first_scene(), content_->build_list());
    return true;
}

void Application::boot() {
    const std::string& first = world_.scenes().first_scene();
    if (first.empty()) {
        Log::error("boot: the build list names no first scene");
        return;
    }
    world_.scenes().load_scene(first);
}

void Application::tick(double real_dt) {
    world_.tick(real_dt);
    // Between frames no operation is halfway: the background saver may write this.
    prefs_->publish();
    flush_if_quitting();
}

void Application::flush_if_quitting() {
    // The game's own exit button only raises the flag; the store is flushed once here.
    if (platform_->quit_requested() && !quit_flushed_) {
        quit_flushed_ = true;
        prefs_->save();
    }
}

// With a step of 0.1, 0.35 s runs 3 frames and drops the half; 0.3 s divides to just under 3,
// which the added 1e-6 lifts to 3 whole frames.
void Application::run_for(double seconds) {
    const double step = options_.frame_step;
    // Rounded to whole frames; a tiny remainder from decimal input is not a frame.
    const auto frames = static_cast<int64_t>(seconds / step + 1e-6);
    for (int64_t i = 0; i < frames && !platform_->quit_requested(); ++i) tick(step);
}

void Application::go_background() {
    platform_->notify_background();
}
void Application::go_foreground() {
    platform_->notify_foreground();
}

void Application::quit() {
    platform_->request_quit();
    // Flushes now instead of leaving it to the next tick, since run_for starts no further frame
    // after a quit.
    flush_if_quitting();
}

std::filesystem::path Application::default_save_dir() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "cargame";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "cargame";
    return std::filesystem::current_path() / "save";
}

void Application::install_asset_loaders(const std::vector<std::filesystem::path>& content_roots) {
    Resources::set_roots(content_roots);
    Resources::install_loaders();
    MeshLibrary::instance().set_roots(content_roots);
    install_clip_loader(content_roots);
}

void Application::register_engine_types() {
    class_of<GameObject>();
    class_of<Component>();
    class_of<Behaviour>();
    register_physics_types();
    audio::register_types();
    render::register_types();
    ui::register_types();
}

}  // namespace engine
