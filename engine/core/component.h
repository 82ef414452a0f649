#pragma once
// A component belongs to one game object and receives the engine's callbacks.
// Only components whose object is in a loaded scene receive them.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class RoutineHandle;
class World;

class Component : public Object {
  public:
    using Base = void;
    static constexpr const char* kTypeName = "Component";
    static void describe(TypeInfo<Component>& t);
    virtual const ClassInfo& class_info() const { return class_of<Component>(); }

    Component() = default;
    ~Component() override = default;

    GameObject& game_object() const { return *game_object_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;

    // Enabled (always true for components that are not behaviours) and the
    // object active in the hierarchy.
    bool is_active_and_enabled() const { return enabled_ && in_active_object_ && alive(); }
    bool started() const { return started_; }

    template <class T>
    T* get_component() const;

    // Lifecycle callbacks; see the frame loop for when each runs.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void fixed_update() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_destroy() {}

    // Operations by name, in game time (see Scheduler).
    void schedule(const std::string& op_name, double delay_seconds);
    void cancel(const std::string& op_name);
    bool is_scheduled(const std::string& op_name) const;
    void stop_all_routines();

  protected:
    bool enabled_ = true;

  private:
    friend class GameObject;
    friend class World;
    template <class C>
    friend std::unique_ptr<Component> make_component();

    static constexpr uint8_t kUpdateCallback = 1;
    static constexpr uint8_t kLateUpdateCallback = 2;
    static constexpr uint8_t kFixedUpdateCallback = 4;
    static constexpr uint8_t kAllFrameCallbacks = 7;

    // The frame callbacks that class T overrides. One that T leaves to
    // Component does nothing, so a component made as a T need not be visited
    // for it. A name that T hides or makes private counts as overridden.
    template <class T>
    static constexpr uint8_t frame_callbacks_of() {
        using Default = void (Component::*)();
        uint8_t callbacks = 0;
        if constexpr (!requires {
                          { &T::update } -> std::same_as<Default>;
                      })
            callbacks |= kUpdateCallback;
        if constexpr (!requires {
                          { &T::late_update } -> std::same_as<Default>;
                      })
            callbacks |= kLateUpdateCallback;
        if constexpr (!requires {
                          { &T::fixed_update } -> std::same_as<Default>;
                      })
            callbacks |= kFixedUpdateCallback;
        return callbacks;
    }

    GameObject* game_object_ = nullptr;
    // Mirrors game_object().active_in_hierarchy(), kept by GameObject, so the
    // frame loop decides who runs without touching every object.
    bool in_active_object_ = true;
    // Which of update, late_update and fixed_update the class overrides (see
    // frame_callbacks_of); the frame loop leaves the component out of the others.
    uint8_t frame_callbacks_ = kAllFrameCallbacks;
    bool awoken_ = false;
    bool enable_delivered_ = false;
    bool started_ = false;
    bool destroy_delivered_ = false;
};

template <class C>
std::unique_ptr<Component> make_component() {
    std::unique_ptr<Component> c(new C());
    // Components made by class (from content) skip the frame passes they do
    // not override, like those made in code.
    c->frame_callbacks_ = Component::frame_callbacks_of<C>();
    return c;
}

}  // namespace engine
