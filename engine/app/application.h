#pragma once
// The application: the world, the save store, the platform services and the
// content, with the frame loop that ties them together. Front-ends (the
// window, the headless runner, the QA console) drive it one tick at a time.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace engine {

struct AppOptions {
    // Where the save store and other per-player files live.
    std::filesystem::path save_dir;
    // Content folders searched in order; the shipped content comes last.
    std::vector<std::filesystem::path> content_roots;
    double frame_step = 1.0 / 60.0;
    uint64_t seed = 0x5eed;
};

class Application {
  public:
    explicit Application(AppOptions options, std::unique_ptr<Platform> platform);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Reads the build list; false (with errors in the log) when content is broken.
    bool load_content();
    // Starts from the first scene of the build list, as at launch.
    void boot();
    // One frame of `real_dt` seconds; its end hands the save store, whole, to
    // the store's background saver.
    void tick(double real_dt);
    // Frames of the fixed step covering `seconds` of real time.
    void run_for(double seconds);

    void go_background();
    void go_foreground();
    // Flushes the store and asks the front-end to stop.
    void quit();
    bool quit_requested() const { return platform_->quit_requested(); }

    World& world() { return world_; }
    Prefs& prefs() { return *prefs_; }
    Platform& platform() { return *platform_; }
    ContentLoader& content() { return *content_; }
    const AppOptions& options() const { return options_; }
    double frame_step() const { return options_.frame_step; }
    void set_frame_step(double step) { options_.frame_step = step; }

    // The folder that holds saves by default: $XDG_DATA_HOME/cargame, else ~/.local/share/cargame.
    static std::filesystem::path default_save_dir();
    // Registers every engine class for reflection (idempotent).
    static void register_engine_types();
    // Teaches the asset library to find materials, textures and clips in these folders.
    static void install_asset_loaders(const std::vector<std::filesystem::path>& content_roots);

    // Flushes the store once after the game or the front-end asked to quit.
    void flush_if_quitting();

  private:
    bool quit_flushed_ = false;
    AppOptions options_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<ContentLoader> content_;
    World world_;
};

}  // namespace engine
