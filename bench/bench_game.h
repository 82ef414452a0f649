#pragma once
// The game as the scene benchmarks run it: every class registered, a fresh
// ad network, an Application over the shipped content on a save folder of
// its own, booted through the start-up scene (the ad components the other
// scenes talk to come from it).

#include <filesystem>
#include <memory>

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
    return options;
}

struct BenchGame {
    cargame::TempFolder save{"cargame-bench-"};
    engine::Application app{bench_options(save.path()),
                            std::make_unique<engine::HeadlessPlatform>()};

    BenchGame() {
        app.load_content();
        app.boot();
        app.run_for(1);
    }
    ~BenchGame() { adnet::AdNetwork::instance().reset(); }
};

}  // namespace bench
