#pragma once
// The running world: the loaded scenes (the active one and the persistent
// one), every live component in creation order, time, the scheduler, the
// routines and scene loading. World::tick runs one frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine_runner.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace engine {

class World {
  public:
    static constexpr const char* kPersistentSceneName = "Persistent";

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game's static helpers talk to: the last one made and not yet destroyed.
    static World& current();
    static World* current_or_null();

    // One frame of `real_dt` seconds (the frame loop without drawing).
    void tick(double real_dt);

    TimeState& time_state() { return time_; }
    const TimeState& time_state() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    SceneManager& scenes() { return scene_manager_; }

    Scene& active_scene() { return *active_; }
    Scene& persistent_scene() { return *persistent_; }
    // Replaces the active scene now: the old one is unloaded, the new one goes live.
    void activate_scene(std::unique_ptr<Scene> scene);
    // A new object in the active scene, live at once.
    GameObject* create_object(std::string name, GameObject* parent = nullptr);
    void keep_across_loads(GameObject& object);

    void destroy(GameObject* object);
    void destroy(Component* component);

    // Live components in creation order.
    const std::vector<Component*>& components() const { return components_; }
    Component* find_first(const ClassInfo& type, bool include_inactive) const;
    // "/A/B" in the active scene; "/persistent/A" in the persistent one.
    GameObject* find_path(const std::string& path) const;
    // First object with the tag that is active in the hierarchy.
    GameObject* find_with_tag(const std::string& tag) const;

    // Runs each fixed step after fixed_update (physics hangs here).
    int add_fixed_step_hook(std::function<void()> hook);
    void remove_fixed_step_hook(int id);
    // Delivers on_application_pause to every live component.
    void send_application_pause(bool paused);

    // State a higher layer keeps per world (the physics world): at most one of
    // each type, destroyed with the world once its scenes are gone.
    class Extension {
      public:
        virtual ~Extension() = default;
        // The active scene has just been unloaded and the next one is about
        // to go live: what the old scene shaped is set back here, so a scene
        // plays the same however many were loaded before it.
        virtual void on_scene_unloaded() {}
    };
    template <class T>
    T* find_extension() const {
        for (const auto& e : extensions_)
            if (auto* t = dynamic_cast<T*>(e.get())) return t;
        return nullptr;
    }
    template <class T>
    T& add_extension(std::unique_ptr<T> extension) {
        T& added = *extension;
        extensions_.push_back(std::move(extension));
        return added;
    }

    // Called by GameObject and Behaviour as their state changes.
    void on_component_added(Component& c);
    void on_object_activation(GameObject& root, bool active);
    void on_behaviour_enabled(Component& c, bool enabled);

  private:
    void enlist(Component& c);
    void go_live(Scene& scene);
    void unload(Scene& scene);
    void start_afresh();
    void destroy_tree(GameObject& object);
    void deliver_enable(Component& c);
    void deliver_disable(Component& c);
    void run_starts();
    void run_fixed_steps();
    void sweep();

    TimeState time_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    SceneManager scene_manager_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<std::unique_ptr<Scene>> unloaded_;
    std::vector<Component*> components_;
    // The live components whose class overrides each frame callback, in
    // creation order: a pass visits only these.
    std::vector<Component*> updaters_;
    std::vector<Component*> late_updaters_;
    std::vector<Component*> fixed_updaters_;
    // Components not yet started whose on_enable has come since the last
    // start pass; only these can start now.
    std::vector<Ref<Component>> start_candidates_;
    std::vector<std::pair<int, std::function<void()>>> fixed_hooks_;
    int next_hook_id_ = 1;
    bool sweep_needed_ = false;
    std::vector<std::unique_ptr<Extension>> extensions_;
};

// The game's shorthand for the current world's operations.
template <class T>
T* find_first() {
    World* w = World::current_or_null();
    if (!w) return nullptr;
    for (Component* c : w->components())
        if (c->alive() && c->game_object().active_in_hierarchy())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}
void destroy(GameObject* object);
void destroy(Component* component);
void keep_across_loads(GameObject* object);

}  // namespace engine
