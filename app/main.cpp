// cargame: the game's executable. The plain run opens the game's window where
// there is a display and plays the headless demo otherwise; --script runs a QA
// console script (always headless), --screenshot saves a picture of the window
// at a game time (with no display, through SDL's offscreen driver),
// --validate-content checks all content. --record writes a headless run's
// inputs to a file, --replay plays such a file back and prints its final state.

// Index of this file:
//   the command line
//   files and folders
//   the runs
//   main

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/autopilot_start.h"
#include "app/console_commands.h"
#include "app/content_folder.h"
#include "app/desktop_runner.h"
#include "app/game_types.h"
#include "app/headless_runner.h"
#include "app/qa_console.h"
#include "app/qa_log.h"
#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/service_setup.h"
#include "app/temp_folder.h"
#include "engine/app/application.h"
#include "engine/content/content_loader.h"
#include "engine/core/log.h"
#include "engine/platform/browser_platform.h"
#include "engine/platform/desktop_platform.h"
#include "engine/platform/headless_platform.h"
#include "engine/window/window.h"

namespace {

// ---- the command line ----

constexpr int kUsageError = 2;
// A frame step below a ten-thousandth of a second makes a minute of game time
// more than half a million frames; above one second the game time of a frame is
// capped anyway (a frame counts at most 0.1 s), so a longer step means nothing.
constexpr double kShortestFrameStep = 1e-4;
constexpr double kLongestFrameStep = 1.0;
// A day: the longest plain run, and the latest moment of a screenshot.
constexpr double kLongestRun = 86400;
// A headless run that plays a level (the demo from the first scene, or the
// autopilot in a scene) goes on to the level's result, up to this long.
constexpr double kPlayedLevelSeconds = 300;
// The parking mode's ten challenges are the most levels a mode has.
constexpr int kLastLevel = 9;

struct CommandLine {
    bool headless = false;
    std::string script;
    std::string save_dir;
    std::vector<std::string> content;
    std::string scene;
    std::string screenshot;
    double screenshot_at = 0;
    uint64_t seed = 0;
    bool seed_given = false;
    double frame_step = 1.0 / 60.0;
    double duration = 20;
    bool duration_given = false;
    bool validate_content = false;
    bool autopilot = false;
    int level = -1;  // -1: the stored one
    std::string record;
    std::string replay;
    std::filesystem::path shipped;  // the game's own content
};

// The extra folders first: a fixture scene hides a shipped one of the same name.
std::vector<std::filesystem::path> content_roots(const CommandLine& cl) {
    std::vector<std::filesystem::path> roots(cl.content.begin(), cl.content.end());
    roots.push_back(cl.shipped);
    return roots;
}

std::string shown_number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A finite decimal number of seconds within [low, high]. CLI::Range alone lets
// nan through, since no comparison refuses it.
CLI::Validator seconds_between(double low, double high) {
    const std::string range = shown_number(low) + " to " + shown_number(high);
    return CLI::Validator(
        [low, high, range](std::string& text) -> std::string {
            double value = 0;
            const char* last = text.data() + text.size();
            const auto [end, ec] = std::from_chars(text.data(), last, value);
            if (ec != std::errc() || end != last || !std::isfinite(value) || value < low ||
                value > high)
                return text + " is not a number of seconds from " + range;
            return {};
        },
        "SECONDS (" + range + ")");
}

// A decimal number that fits the seed's 64 bits, rewritten in plain digits:
// CLI11 by itself reads "-1" as 2^64 - 1, an overflow as the largest value and
// "010" as octal.
CLI::Validator seed_number() {
    const std::string range = "0 to " + std::to_string(std::numeric_limits<uint64_t>::max());
    return CLI::Validator(
        [range](std::string& text) -> std::string {
            uint64_t value = 0;
            const char* last = text.data() + text.size();
            const auto [end, ec] = std::from_chars(text.data(), last, value);
            if (ec != std::errc() || end != last)
                return text + " is not a whole number from " + range;
            text = std::to_string(value);
            return {};
        },
        "N (" + range + ")");
}

// CLI11 takes "" as a value given, and the run would then go on as if the
// option were absent: the real save folder, no recording, the demo.
CLI::Validator not_empty() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? "an empty value names nothing" : std::string();
        },
        "");
}

// ---- files and folders ----

// What keeps `file` from being written, or nothing: its folder must be there
// already (a mistyped folder is not made), and the name must be a file's.
std::optional<std::string> output_file_trouble(const std::filesystem::path& file) {
    if (!file.has_filename()) return "names a folder, not a file";
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return "there is no folder " + folder.string();
    if (std::filesystem::is_directory(file, error)) return "is a folder";
    return std::nullopt;
}

// The save folder, made when it is missing; what keeps the game from saving
// there, or nothing.
std::optional<std::string> save_folder_trouble(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // A file in its place is an error here too ("Not a directory").
    if (error) return "cannot be made (" + error.message() + ")";
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return "cannot be written (" + std::error_code(errno, std::generic_category()).message() +
               ")";
    return std::nullopt;
}

// One line on stderr and a usage error for an output file that cannot be written.
bool output_files_usable(const CommandLine& cl) {
    const std::pair<const char*, const std::string*> outputs[] = {{"--screenshot", &cl.screenshot},
                                                                  {"--record", &cl.record}};
    for (const auto& [option, file] : outputs) {
        if (file->empty()) continue;
        if (const std::optional<std::string> trouble = output_file_trouble(*file)) {
            std::cerr << "cargame: " << option << " " << engine::log_escape(*file) << ": "
                      << engine::log_escape(*trouble) << '\n';
            return false;
        }
    }
    return true;
}

// ---- the runs ----

// A display, or a video driver chosen by hand (SDL_VIDEODRIVER=offscreen
// draws into memory with no screen at all).
bool display_available() {
#ifdef __EMSCRIPTEN__
    // The page's canvas.
    return true;
#else
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
#endif
}

int validate_content(const CommandLine& cl) {
    engine::Application::install_asset_loaders(content_roots(cl));
    engine::ContentLoader loader(content_roots(cl));
    const std::vector<std::string> errors = loader.validate_all();
    // Escaped as the log is, so a name in a content file cannot forge a line.
    for (const std::string& line : errors) std::cout << engine::log_escape(line) << '\n';
    if (!errors.empty()) return 1;
    std::cout << "content OK\n";
    return 0;
}

engine::AppOptions app_options(const CommandLine& cl, std::filesystem::path save_dir) {
    engine::AppOptions options;
    options.save_dir = std::move(save_dir);
    options.content_roots = content_roots(cl);
    options.frame_step = cl.frame_step;
    if (cl.seed_given) options.seed = cl.seed;
    return options;
}

int run_script(const CommandLine& cl) {
    // Declared first so it outlives the store that lives in it.
    std::optional<cargame::TempFolder> temp;
    if (cl.save_dir.empty()) temp.emplace(cargame::TempFolder::kQaPrefix);
    // Before the application, so lines of its start (a damaged save) are seen too.
    cargame::QaLog log(std::cout);
    engine::Application app(
        app_options(cl, temp ? temp->path() : std::filesystem::path(cl.save_dir)),
        std::make_unique<engine::HeadlessPlatform>());
    cargame::connect_services(app);
    app.load_content();
    cargame::QaConsole console(app, log);
    cargame::install_console_commands(console);
    return console.run_file(cl.script);
}

std::filesystem::path save_dir_of(const CommandLine& cl) {
    return cl.save_dir.empty() ? engine::Application::default_save_dir()
                               : std::filesystem::path(cl.save_dir);
}

// One line on stderr when the run's save folder cannot be used (a script
// without --save-dir plays in a folder of its own).
bool save_folder_usable(const CommandLine& cl) {
    if (!cl.script.empty() && cl.save_dir.empty()) return true;
    const std::filesystem::path dir = save_dir_of(cl);
    const std::optional<std::string> trouble = save_folder_trouble(dir);
    if (!trouble) return true;
    std::cerr << "cargame: the save folder " << engine::log_escape(dir.string()) << " "
              << engine::log_escape(*trouble) << '\n';
    return false;
}

// `--level`: the mode's stored level, before its scene starts; false (said
// why) for a scene without levels.
bool set_level(const CommandLine& cl, engine::Application& app) {
    if (cl.level < 0) return true;
    const char* key = cargame::level_key_of(cl.scene);
    if (!key) {
        std::cerr << "cargame: --level: the scene \"" << cl.scene << "\" has no levels\n";
        return false;
    }
    app.prefs().set_int(key, cl.level);
    return true;
}

double demo_seconds(const CommandLine& cl) {
    if (cl.duration_given) return cl.duration;
    return cl.scene.empty() || cl.autopilot ? kPlayedLevelSeconds : cl.duration;
}

int run_demo(const CommandLine& cl) {
    engine::Application app(app_options(cl, save_dir_of(cl)),
                            std::make_unique<engine::HeadlessPlatform>());
    cargame::connect_services(app);
    if (!app.load_content() && cl.scene.empty()) return 1;
    if (!set_level(cl, app)) return kUsageError;
    if (!cl.record.empty())
        return cargame::ReplayRecorder::record(
            app,
            {cl.scene, cl.level < 0 ? std::nullopt : std::optional<int>(cl.level), demo_seconds(cl),
             cl.autopilot, cl.record},
            std::cout);
    return cargame::run_headless(app, cl.scene, demo_seconds(cl), std::cout, true, cl.autopilot);
}

#ifdef __EMSCRIPTEN__
using WindowPlatform = engine::BrowserPlatform;
#else
using WindowPlatform = engine::DesktopPlatform;
#endif

// The game and its runner live on the heap: in the browser the page's frames
// go on using them once main's stack is gone (and the page never frees them).
int run_window(const CommandLine& cl, engine::Window& window) {
    auto app = std::make_unique<engine::Application>(app_options(cl, save_dir_of(cl)),
                                                     std::make_unique<WindowPlatform>());
    cargame::connect_services(*app);
    if (!app->load_content() && cl.scene.empty()) return 1;
    if (!set_level(cl, *app)) return kUsageError;
    cargame::DesktopOptions options;
    options.scene = cl.scene;
    options.autopilot = cl.autopilot;
    options.screenshot = cl.screenshot;
    options.screenshot_at = cl.screenshot_at;
    if (cl.duration_given) options.duration = cl.duration;
    auto runner = std::make_unique<cargame::DesktopRunner>(*app, window, options, std::cout);
    return runner->run();
}

// The window where one can be had, else the headless demo, saying which.
int run_game(const CommandLine& cl) {
    const bool screenshot = !cl.screenshot.empty();
    if (!display_available()) {
        if (!screenshot) {
            std::cout << "cargame: no display (DISPLAY and WAYLAND_DISPLAY are unset): running "
                         "the headless demo\n";
            return run_demo(cl);
        }
        // A picture needs no screen: SDL draws into memory through EGL.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    std::string why;
    std::unique_ptr<engine::Window> window = cargame::open_game_window(screenshot, &why);
    if (!window) {
        if (screenshot) {
            std::cerr << "cargame: no window for the screenshot: " << why << '\n';
            return 1;
        }
        std::cout << "cargame: no window (" << why << "): running the headless demo\n";
        return run_demo(cl);
    }
    return run_window(cl, *window);
}

}  // namespace

// ---- main ----

int main(int argc, char** argv) {
    CommandLine cl;
    CLI::App cli{"cargame: a driving game", "cargame"};
    cli.set_version_flag("--version", std::string("cargame ") + CARGAME_VERSION);
    auto* headless = cli.add_flag("--headless", cl.headless, "Run without a window");
    auto* script =
        cli.add_option("--script", cl.script, "Run a QA console script")->check(CLI::ExistingFile);
    auto* save_dir =
        cli.add_option("--save-dir", cl.save_dir, "Folder of the save store")->check(not_empty());
    cli.add_option("--content", cl.content,
                   "Extra content folder, searched before the shipped content (repeatable)")
        ->check(CLI::ExistingDirectory);
    auto* scene =
        cli.add_option("--scene", cl.scene, "Start from this scene instead of the first one")
            ->check(not_empty());
    auto* screenshot =
        cli.add_option("--screenshot", cl.screenshot, "Write a picture of the window to FILE")
            ->check(not_empty());
    cli.add_option("--at", cl.screenshot_at, "When to take the screenshot, in seconds")
        ->check(seconds_between(0, kLongestRun))
        ->needs(screenshot);
    screenshot->excludes(headless)->excludes(script);
    auto* seed = cli.add_option("--seed", cl.seed, "Seed of the game's random numbers")
                     ->transform(seed_number());
    auto* frame_step =
        cli.add_option("--frame-step", cl.frame_step, "Seconds of one frame (default 1/60)")
            ->check(seconds_between(kShortestFrameStep, kLongestFrameStep));
    auto* duration =
        cli.add_option(
               "--duration", cl.duration,
               "Seconds to run without a script (default: to the end of the level the headless "
               "demo or the autopilot plays, else 20)")
            ->check(seconds_between(0, kLongestRun));
    cli.add_flag("--validate-content", cl.validate_content, "Check all content and exit");
    auto* autopilot = cli.add_flag("--autopilot", cl.autopilot,
                                   "The autopilot drives the scene's level (F2 in the window)");
    auto* level = cli.add_option("--level", cl.level,
                                 "The level of the scene's mode to play, from 0 (with --scene)")
                      ->check(CLI::Range(0, kLastLevel))
                      ->needs(scene);
    script->excludes(scene)->excludes(duration)->excludes(autopilot)->excludes(level);
    auto* record = cli.add_option("--record", cl.record,
                                  "Run headless as fast as frames go and write the car's inputs "
                                  "per frame, the seed and the starting save to FILE")
                       ->check(not_empty());
    auto* replay = cli.add_option("--replay", cl.replay,
                                  "Play a --record FILE back headless in a temporary save "
                                  "folder and print its final state hash")
                       ->check(CLI::ExistingFile);
    record->excludes(script)->excludes(screenshot);
    replay->excludes(script)
        ->excludes(scene)
        ->excludes(level)
        ->excludes(autopilot)
        ->excludes(seed)
        ->excludes(record)
        ->excludes(save_dir)
        ->excludes(frame_step)
        ->excludes(duration)
        ->excludes(screenshot);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : kUsageError;
    }
    cl.seed_given = cli.count("--seed") > 0;
    cl.duration_given = cli.count("--duration") > 0;

    const std::filesystem::path self = cargame::ContentFolder::this_executable(argv[0]);
    const std::optional<std::filesystem::path> shipped = cargame::ContentFolder::find(self);
    if (!shipped) {
        std::cerr << "cargame: the game's content is missing; it was looked for in\n"
                  << cargame::ContentFolder::listed(cargame::ContentFolder::candidates(self))
                  << "(CARGAME_CONTENT names another folder)\n";
        return 1;
    }
    cl.shipped = *shipped;

    // Folders that runs killed before they could clean up left behind.
    for (const std::string_view prefix :
         {cargame::TempFolder::kQaPrefix, cargame::TempFolder::kReplayPrefix})
        cargame::TempFolder::remove_stale(prefix);

    cargame::register_game_types();
    if (cl.validate_content) return validate_content(cl);
    try {
        if (!cl.replay.empty())
            return cargame::ReplayPlayer::play(cl.replay, content_roots(cl), std::cout, std::cerr);
        if (!output_files_usable(cl)) return kUsageError;
        if (!save_folder_usable(cl)) return cl.save_dir.empty() ? 1 : kUsageError;
        if (!cl.script.empty()) return run_script(cl);
        return cl.headless || !cl.record.empty() ? run_demo(cl) : run_game(cl);
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "cargame: " << e.what() << '\n';
        return kUsageError;
    }
}
