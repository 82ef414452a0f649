#pragma once
// The game as the scene benchmarks run it: every class registered, a fresh
// ad network, an Application over the shipped content on a save folder of
// its own, booted through the start-up scene (the ad components the other
// scenes talk to come from it). A console script gets it unbooted instead, as
// `cargame --script` runs one: the scripts load their scenes themselves and
// expect no ads around them (a booted game's interstitial would cover the
// end of a level until someone closed it).

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "app/temp_folder.h"
#include "engine/app/application.h"
#include "engine/platform/headless_platform.h"
#include "packages/adnet/ad_network.h"

namespace bench {

inline engine::AppOptions bench_options(const std::filesystem::path& save_dir) {
    cargame::register_game_types();
    adnet::AdNetwork::instance().reset();
    engine::AppOptions options;
    options.save_dir = save_dir;
    options.content_roots = {std::filesystem::path(CARGAME_BENCH_CONTENT_DIR)};
    // A folder searched first, to time a change of content against the shipped one.
    if (const char* extra = std::getenv("CARGAME_BENCH_EXTRA_CONTENT"))
        options.content_roots.insert(options.content_roots.begin(), extra);
    return options;
}

struct BenchGame {
    static constexpr std::chrono::seconds kHandOverLimit{20};
    cargame::TempFolder save{"cargame-bench-"};
    engine::Application app{bench_options(save.path()),
                            std::make_unique<engine::HeadlessPlatform>()};

    enum class Start { Booted, ContentOnly };

    explicit BenchGame(Start start = Start::Booted) {
        app.load_content();
        if (start == Start::Booted) boot_past_start_up();
    }
    ~BenchGame() { adnet::AdNetwork::instance().reset(); }

  private:
    void boot_past_start_up() {
        app.boot();
        // The start-up scene hands over to the splash a few seconds after the
        // ad network (on its own thread) has started: run past it, or it would
        // replace the scene a benchmark loads and times.
        app.tick(1.0 / 60);
        const std::string first = app.world().active_scene().name();
        const auto give_up = std::chrono::steady_clock::now() + kHandOverLimit;
        while (app.world().active_scene().name() == first &&
               std::chrono::steady_clock::now() < give_up)
            app.tick(1.0 / 60);
    }
};

}  // namespace bench
