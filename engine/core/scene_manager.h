#pragma once
// Scene loading: direct loads (applied at the start of the next frame) and
// background loads whose activation is held at 0.9 progress until allowed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class World;

// Builds a scene by name from content; logs its own errors and returns
// nullptr for a scene that is unknown or broken.
using SceneSource = std::function<std::unique_ptr<Scene>(const std::string& name)>;

class AsyncLoad {
  public:
    explicit AsyncLoad(std::string scene) : scene_(std::move(scene)) {}
    const std::string& scene_name() const { return scene_; }
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    bool failed() const { return failed_; }
    bool allow_scene_activation = true;

  private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::unique_ptr<Scene> built_;
};

class SceneManager {
  public:
    explicit SceneManager(World& world) : world_(world) {}

    void set_source(SceneSource source) { source_ = std::move(source); }
    void set_build_list(std::string first, std::vector<std::string> scenes);
    const std::string& first_scene() const { return first_; }
    const std::vector<std::string>& build_list() const { return build_list_; }

    // Direct load: the current scene is replaced at the start of the next frame.
    void load_scene(const std::string& name);
    // Background load, advanced once a frame.
    std::shared_ptr<AsyncLoad> load_scene_async(const std::string& name);

    const std::string& active_scene_name() const;

    // Frame-loop steps.
    void apply_pending_load();
    void advance_background_loads();

    // Builds a scene now (used by tests and the console); nullptr on failure.
    std::unique_ptr<Scene> build(const std::string& name);

  private:
    World& world_;
    SceneSource source_;
    std::string first_;
    std::vector<std::string> build_list_;
    std::string pending_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
};

}  // namespace engine
