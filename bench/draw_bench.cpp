// The drawing workloads in the game's window: W5 street (with and without
// shadows), W6 interface and W5 clear. Each iteration is one whole frame at
// the fixed 1/60 s step: the world's tick, the frame's drawing through the GL
// backend and the buffer swap, vsync off. 60 warm-up frames come first.
// BM_WindowScene runs the shipped scenes the same way: the splash, the
// loading screen, the main menu and its showroom, then the five city levels
// of "Driving", "City", "Free" and the ten parking challenges with the car
// driving as the headless BM_LevelScene drives it.
// Run them in a window at 1280x720, e.g. under Xvfb with two cores:
//   xvfb-run -a -s '-screen 0 1280x720x24' taskset -c 0,1 env LP_NUM_THREADS=2
//     ./dev bench --benchmark_filter='W5|W6'
// Without a display the workloads report an error instead of a figure.

// Index of this file:
//   the window
//   the street and interface scenes
//   the W5 and W6 workloads
//   the shipped scenes

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_game.h"
#include "bench/bench_levels.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gl/gl_render_backend.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_lighting.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/frame_pass.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pass.h"
#include "engine/window/window.h"
#include "game/shell/MenuController.h"

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kWarmUp = 60;
constexpr int kTimedFrames = 600;
// BM_WindowScene's split of a frame into its parts: a breakdown beside the
// frame rate, not the figure, so fewer frames do; the level scenes draw at
// about 30 frames a second in software GL, and a run stays near half a minute.
constexpr int kSplitFrames = 300;
constexpr glm::vec2 kScreen{1280, 720};

// ---- the window ----

// The window and its backend for one workload; `why` says what failed.
struct DrawTarget {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderBackend> backend;
    std::string why;

    bool open() {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
            why = "no display: run under xvfb-run or with SDL_VIDEODRIVER=offscreen";
            return false;
        }
        engine::WindowSettings settings;
        settings.vsync = false;
        settings.resizable = false;
        window = engine::Window::open(settings, &why);
        if (!window) return false;
        backend = std::make_unique<engine::GlRenderBackend>();
        return backend->init(&why);
    }
};

// ---- the street and interface scenes ----

// Materials made in code live as long as the workload.
struct Materials {
    std::vector<std::unique_ptr<engine::Material>> all;
    engine::Material* add(const std::string& name, engine::Color color) {
        all.push_back(std::make_unique<engine::Material>(name));
        all.back()->set_color(color);
        return all.back().get();
    }
};

engine::GameObject* box(engine::Scene& scene, engine::GameObject* parent, glm::vec3 centre,
                        glm::vec3 size, engine::Material* material) {
    engine::GameObject* o = scene.create_object("Box", parent);
    o->transform().set_local_position(centre);
    o->transform().set_local_scale(size);
    auto* r = o->add_component<engine::MeshRenderer>();
    r->set_mesh("cube");
    r->set_materials({material});
    return o;
}

// W5 street: the 32 x 32 grid of buildings on a 400 m ground, the sun with
// or without shadows, the camera driving along the clear street at x = 6 m
// with a five-box car 8 m ahead of it.
struct StreetScene {
    Materials materials;
    engine::GameObject* rig = nullptr;  // the camera and the car move together

    std::unique_ptr<engine::Scene> build(bool shadows) {
        auto scene = std::make_unique<engine::Scene>("W5");
        const std::array<engine::Color, 8> palette = {{{0.85f, 0.35f, 0.3f, 1},
                                                       {0.3f, 0.6f, 0.85f, 1},
                                                       {0.9f, 0.8f, 0.4f, 1},
                                                       {0.5f, 0.75f, 0.45f, 1},
                                                       {0.7f, 0.5f, 0.8f, 1},
                                                       {0.9f, 0.6f, 0.35f, 1},
                                                       {0.6f, 0.6f, 0.65f, 1},
                                                       {0.95f, 0.9f, 0.85f, 1}}};
        std::array<engine::Material*, 8> colours{};
        for (size_t k = 0; k < palette.size(); ++k)
            colours[k] = materials.add("building" + std::to_string(k), palette[k]);
        engine::GameObject* ground = scene->create_object("Ground");
        ground->transform().set_local_scale({40, 1, 40});  // the plane is 10 m a side
        auto* g = ground->add_component<engine::MeshRenderer>();
        g->set_mesh("plane");
        g->set_materials({materials.add("ground", {0.45f, 0.47f, 0.45f, 1})});
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 32; ++j) {
                const glm::vec3 size{4 + i % 3, 6 + (i * 7 + j * 13) % 20, 4 + j % 3};
                const glm::vec3 centre{12.0f * (i - 16), size.y / 2, 12.0f * (j - 16)};
                box(*scene, nullptr, centre, size, colours[(i + j) % 8]);
            }
        engine::GameObject* light = scene->create_object("Sun");
        auto* lighting = light->add_component<engine::SceneLighting>();
        lighting->set_sun_rotation({50, 30, 0});
        lighting->set_shadow_distance(shadows ? 150 : 0);
        const engine::Color sky{0.55f, 0.7f, 0.9f, 1};
        lighting->set_sky(sky, sky);

        rig = scene->create_object("Rig");
        rig->transform().set_local_position({6, 0, -180});
        engine::GameObject* eye = scene->create_object("Camera", rig);
        eye->transform().set_local_position({0, 1.8f, 0});
        auto* camera = eye->add_component<engine::Camera>();
        camera->set_field_of_view(60);
        camera->set_clip_planes(0.1f, 300);
        engine::Material* paint = materials.add("car", {0.8f, 0.1f, 0.1f, 1});
        engine::Material* dark = materials.add("tyres", {0.1f, 0.1f, 0.1f, 1});
        engine::GameObject* car = scene->create_object("Car", rig);
        car->transform().set_local_position({0, 0, 8});
        box(*scene, car, {0, 0.6f, 0}, {1.8f, 0.6f, 4.2f}, paint);
        box(*scene, car, {0, 1.15f, -0.3f}, {1.6f, 0.5f, 2.2f}, paint);
        for (float x : {-0.85f, 0.85f})
            for (float z : {-1.4f, 1.4f}) {
                if (x < 0 && z < 0) continue;  // five boxes in all
                box(*scene, car, {x, 0.35f, z}, {0.3f, 0.7f, 0.7f}, dark);
            }
        return scene;
    }

    void drive(double seconds) {
        glm::vec3 p = rig->transform().local_position();
        p.z += static_cast<float>(14.0 * seconds);
        rig->transform().set_local_position(p);
    }
};

engine::GameObject* ui_object(engine::Scene& scene, engine::GameObject* parent, glm::vec2 at,
                              glm::vec2 size) {
    engine::GameObject* o = scene.create_object("UI", parent);
    auto* rect = o->add_component<engine::RectTransform>();
    rect->set_anchors({0, 0}, {0, 0});
    rect->set_pivot({0, 0});
    rect->set_anchored_position(at);
    rect->set_size(size);
    return o;
}

// W6 interface: 100 labels, 40 coloured images, 20 buttons and a frame counter.
struct InterfaceScene {
    engine::Text* counter = nullptr;
    int frames = 0;

    std::unique_ptr<engine::Scene> build() {
        // No camera: the 3D view is only its clear colour.
        auto scene = std::make_unique<engine::Scene>("W6");
        engine::GameObject* root = scene->create_object("Canvas");
        root->add_component<engine::RectTransform>();
        root->add_component<engine::Canvas>();
        for (int k = 0; k < 100; ++k) {
            engine::GameObject* o =
                ui_object(*scene, root, {40 + (k % 5) * 370, 40 + (k / 5) * 50}, {360, 40});
            auto* text = o->add_component<engine::Text>();
            text->set_text("Label number " + std::to_string(k) + std::string(8 + k % 10, '.'));
            text->set_font_size(24);
            text->set_color({1, 1, 1, 1});
        }
        for (int k = 0; k < 40; ++k) {
            engine::GameObject* o =
                ui_object(*scene, root, {20 + (k % 10) * 190, 700 + (k / 10) * 60}, {170, 50});
            o->add_component<engine::Image>()->set_color(
                {0.2f + 0.02f * k, 0.5f, 0.9f - 0.02f * k, 1});
        }
        for (int k = 0; k < 20; ++k) {
            engine::GameObject* o =
                ui_object(*scene, root, {20 + (k % 10) * 190, 950 + (k / 10) * 60}, {170, 50});
            o->add_component<engine::Image>()->set_color({0.95f, 0.95f, 0.95f, 1});
            o->add_component<engine::Button>();
            engine::GameObject* label = ui_object(*scene, o, {0, 0}, {170, 50});
            auto* text = label->add_component<engine::Text>();
            text->set_text("Button " + std::to_string(k));
            text->set_font_size(22);
            text->set_alignment(engine::TextAlignment::MiddleCenter);
        }
        counter = ui_object(*scene, root, {1600, 20}, {300, 40})->add_component<engine::Text>();
        counter->set_font_size(28);
        counter->set_color({1, 1, 0.4f, 1});
        return scene;
    }

    void count() { counter->set_text("Frame " + std::to_string(++frames)); }
};

// ---- the W5 and W6 workloads ----

// One frame as the window runs it.
void frame(engine::World& world, DrawTarget& target) {
    world.tick(kStep);
    engine::submit_frame(world, *target.backend, kScreen);
    target.window->swap();
}

// Times the frames and reports milliseconds (median and mean) and frames a second.
void time_frames(benchmark::State& state, engine::World& world, DrawTarget& target,
                 const std::function<void()>& each_frame) {
    for (int k = 0; k < kWarmUp; ++k) {
        each_frame();
        frame(world, target);
    }
    std::vector<double> ms;
    ms.reserve(kTimedFrames);
    for (auto _ : state) {
        const bench::Clock::time_point start = bench::Clock::now();
        each_frame();
        frame(world, target);
        ms.push_back(bench::micros_since(start) / 1000);
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    const double mean = sum / static_cast<double>(ms.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["mean_ms"] = mean;
    state.counters["fps"] = 1000 / mean;
}

constexpr int kShadowedLevel = 3;

void BM_W5Street(benchmark::State& state, bool shadows) {
    DrawTarget target;
    if (!target.open()) return state.SkipWithError(target.why.c_str());
    engine::World world;
    StreetScene street;
    world.activate_scene(street.build(shadows));
    // The lowest level with shadows on every rasteriser: under software GL a
    // 1,024-texel map and one lookup a pixel (the default level has none).
    if (shadows) target.backend->set_quality_level(kShadowedLevel);
    target.backend->prepare(&world);
    time_frames(state, world, target, [&] { street.drive(kStep); });
}
BENCHMARK_CAPTURE(BM_W5Street, shadows, true)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_W5Street, no_shadow, false)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

void BM_W6Interface(benchmark::State& state) {
    DrawTarget target;
    if (!target.open()) return state.SkipWithError(target.why.c_str());
    engine::World world;
    InterfaceScene ui;
    world.activate_scene(ui.build());
    target.backend->prepare(&world);
    time_frames(state, world, target, [&] { ui.count(); });
}
BENCHMARK(BM_W6Interface)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

void BM_W5Clear(benchmark::State& state) {
    DrawTarget target;
    if (!target.open()) return state.SkipWithError(target.why.c_str());
    engine::World world;
    // No camera and no canvas: the clear colour alone.
    world.activate_scene(std::make_unique<engine::Scene>("W5 clear"));
    time_frames(state, world, target, [] {});
}
BENCHMARK(BM_W5Clear)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

// ---- the shipped scenes ----

// Starts a frame of the world's active camera and hands it its meshes and its
// world-space canvases (the cars' plates), as engine::submit_frame does.
void begin_view(engine::World& world, engine::GlRenderBackend& backend) {
    engine::Canvas::set_root_screen_sizes(world, kScreen);
    engine::FrameView view = engine::make_frame_view(engine::Camera::active(world), kScreen);
    if (const engine::SceneLighting* l = engine::SceneLighting::active(world))
        view.lighting = l->lighting();
    backend.begin_frame(view);
    if (!view.has_camera) return;
    engine::submit_meshes(world, backend);
    engine::submit_world_canvases(world, backend);
}

// How a window workload puts its scene up: what to set before the load, and
// what to do once the scene's first frame has run (nullptr when that went
// well, else why not).
struct SceneSetup {
    std::string scene;
    std::function<void(engine::Application&)> before_load = [](engine::Application&) {};
    std::function<const char*(engine::Application&)> once_started =
        [](engine::Application&) -> const char* { return nullptr; };
};

// The showroom: the main menu with its car selection opened.
const char* open_showroom(engine::Application& app) {
    engine::GameObject* menu = app.world().find_path("/Menu");
    auto* controller = menu ? menu->get_component<MenuController>() : nullptr;
    if (!controller) return "no menu controller";
    controller->class_info().find_op("LoadPlayers")->invoke(controller, {});
    return nullptr;
}

// A level scene with its car driving, as the headless BM_LevelScene runs it.
SceneSetup driving(const bench::LevelScene& level) {
    return {level.scene, [level](engine::Application& app) { bench::choose_level(app, level); },
            [level](engine::Application& app) -> const char* {
                // A second frame before the car drives, as BM_LevelScene runs.
                app.tick(kStep);
                app.run_for(level.lead_in);
                return bench::drive_active_car(level) ? nullptr : "no car is active";
            }};
}

// A shipped scene in the window as the game runs it: frames per second of
// whole frames (tick, drawing, swap), then the CPU time of a frame split into
// the game's logic (the tick), the 3D view (the camera's meshes handed to the
// backend and drawn) and the UI (the canvases handed to the backend and
// drawn), with the buffer swap apart. For the split each part waits for GL to
// finish its drawing, which costs time of its own: those frames are slower
// than the game's and are not in the frame rate.
void BM_WindowScene(benchmark::State& state, const SceneSetup& setup) {
    DrawTarget target;
    if (!target.open()) return state.SkipWithError(target.why.c_str());
    bench::BenchGame game;
    engine::Application& app = game.app;
    const std::string& scene = setup.scene;
    app.prefs().set_int("claim", 1);
    setup.before_load(app);
    app.world().scenes().load_scene(scene);
    app.tick(kStep);
    if (app.world().active_scene().name() != scene) return state.SkipWithError("no scene");
    if (const char* why = setup.once_started(app)) return state.SkipWithError(why);
    target.backend->prepare(&app.world());
    engine::World& world = app.world();
    // The game thread's CPU for the logic and for handing the canvases to the
    // backend (the UI's layout and batching), GL's own threads apart.
    double logic_cpu = 0, ui_cpu = 0;
    const auto whole_frame = [&] {
        double t = bench::thread_cpu_micros();
        app.tick(kStep);
        logic_cpu += bench::thread_cpu_micros() - t;
        begin_view(world, *target.backend);
        t = bench::thread_cpu_micros();
        engine::submit_canvases(world, *target.backend);
        ui_cpu += bench::thread_cpu_micros() - t;
        target.backend->end_frame();
        target.window->swap();
    };
    for (int k = 0; k < kWarmUp; ++k) whole_frame();
    logic_cpu = ui_cpu = 0;
    const bench::Clock::time_point start = bench::Clock::now();
    for (auto _ : state) whole_frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = 1000 / (bench::micros_since(start) / 1000 / frames);
    state.counters["logic_cpu_us"] = logic_cpu / frames;
    state.counters["ui_cpu_us"] = ui_cpu / frames;

    double logic = 0, scene3d = 0, ui = 0, swap = 0;
    for (int k = 0; k < kSplitFrames; ++k) {
        bench::Clock::time_point t = bench::Clock::now();
        app.tick(kStep);
        logic += bench::micros_since(t);
        t = bench::Clock::now();
        begin_view(world, *target.backend);
        target.backend->draw_3d_now();
        // GL draws later on its own threads: wait, so the time lands on its part.
        glFinish();
        scene3d += bench::micros_since(t);
        t = bench::Clock::now();
        engine::submit_canvases(world, *target.backend);
        target.backend->end_frame();
        glFinish();
        ui += bench::micros_since(t);
        t = bench::Clock::now();
        target.window->swap();
        swap += bench::micros_since(t);
    }
    if (world.active_scene().name() != scene)
        return state.SkipWithError("the scene was left while it was timed");
    state.counters["logic_us"] = logic / kSplitFrames;
    state.counters["3d_us"] = scene3d / kSplitFrames;
    state.counters["ui_us"] = ui / kSplitFrames;
    state.counters["swap_us"] = swap / kSplitFrames;
}
BENCHMARK_CAPTURE(BM_WindowScene, Splash, SceneSetup{"Splash"})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowScene, Loading, SceneSetup{"Loading"})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowScene, MainMenu, SceneSetup{"MainMenu"})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowScene, Showroom,
                  SceneSetup{"MainMenu", [](engine::Application&) {}, open_showroom})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool window_levels_registered = [] {
    for (const bench::LevelScene& level : bench::level_scenes())
        benchmark::RegisterBenchmark(("BM_WindowScene/" + level.label).c_str(), BM_WindowScene,
                                     driving(level))
            ->Iterations(kTimedFrames)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
