// cargame: the game's executable. Every run is headless for now (the window
// comes later): the plain run plays the game for --duration seconds with its
// log printed, --script runs a QA console script, --validate-content checks
// all content.

#include <CLI/CLI.hpp>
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
#include <vector>

#include "app/console_commands.h"
#include "app/game_types.h"
#include "app/headless_runner.h"
#include "app/qa_console.h"
#include "app/qa_log.h"
#include "app/service_setup.h"
#include "app/temp_folder.h"
#include "engine/app/application.h"
#include "engine/content/content_loader.h"
#include "engine/core/log.h"
#include "engine/platform/headless_platform.h"

namespace {

constexpr int kUsageError = 2;
// A frame step below a ten-thousandth of a second makes a minute of game time
// more than half a million frames; above one second the game time of a frame is
// capped anyway (a frame counts at most 0.1 s), so a longer step means nothing.
constexpr double kShortestFrameStep = 1e-4;
constexpr double kLongestFrameStep = 1.0;
// A day: the longest plain run, and the latest moment of a screenshot.
constexpr double kLongestRun = 86400;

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
    bool validate_content = false;
};

// The shipped content: CARGAME_CONTENT when set, else the folder of the build.
std::filesystem::path shipped_content() {
    if (const char* dir = std::getenv("CARGAME_CONTENT"); dir && *dir) return dir;
    return CARGAME_CONTENT_DIR;
}

// The extra folders first: a fixture scene hides a shipped one of the same name.
std::vector<std::filesystem::path> content_roots(const CommandLine& cl) {
    std::vector<std::filesystem::path> roots(cl.content.begin(), cl.content.end());
    roots.push_back(shipped_content());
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

bool display_available() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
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
    if (cl.save_dir.empty()) temp.emplace("cargame-qa-");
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

int run_demo(const CommandLine& cl) {
    const std::filesystem::path save_dir = cl.save_dir.empty()
                                               ? engine::Application::default_save_dir()
                                               : std::filesystem::path(cl.save_dir);
    engine::Application app(app_options(cl, save_dir),
                            std::make_unique<engine::HeadlessPlatform>());
    cargame::connect_services(app);
    if (!app.load_content() && cl.scene.empty()) return 1;
    return cargame::run_headless(app, cl.scene, cl.duration);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    CLI::App cli{"cargame: a driving game (headless for now)", "cargame"};
    cli.set_version_flag("--version", std::string("cargame ") + CARGAME_VERSION);
    cli.add_flag("--headless", cl.headless, "Run without a window");
    auto* script =
        cli.add_option("--script", cl.script, "Run a QA console script")->check(CLI::ExistingFile);
    cli.add_option("--save-dir", cl.save_dir, "Folder of the save store");
    cli.add_option("--content", cl.content,
                   "Extra content folder, searched before the shipped content (repeatable)")
        ->check(CLI::ExistingDirectory);
    auto* scene =
        cli.add_option("--scene", cl.scene, "Start from this scene instead of the first one");
    auto* screenshot =
        cli.add_option("--screenshot", cl.screenshot, "Write a picture of the window to FILE");
    cli.add_option("--at", cl.screenshot_at, "When to take the screenshot, in seconds")
        ->check(seconds_between(0, kLongestRun))
        ->needs(screenshot);
    cli.add_option("--seed", cl.seed, "Seed of the game's random numbers")
        ->transform(seed_number());
    cli.add_option("--frame-step", cl.frame_step, "Seconds of one frame (default 1/60)")
        ->check(seconds_between(kShortestFrameStep, kLongestFrameStep));
    auto* duration =
        cli.add_option("--duration", cl.duration, "Seconds to run without a script (default 20)")
            ->check(seconds_between(0, kLongestRun));
    cli.add_flag("--validate-content", cl.validate_content, "Check all content and exit");
    script->excludes(scene)->excludes(duration);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : kUsageError;
    }
    cl.seed_given = cli.count("--seed") > 0;

    if (!cl.screenshot.empty()) {
        std::cerr
            << "cargame: --screenshot needs the game window, which this build does not have yet\n";
        return kUsageError;
    }
    cargame::register_game_types();
    if (cl.validate_content) return validate_content(cl);
    if (!cl.headless && display_available())
        engine::Log::info("the game window is not built yet: running headless");
    try {
        return cl.script.empty() ? run_demo(cl) : run_script(cl);
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "cargame: " << e.what() << '\n';
        return kUsageError;
    }
}
