#pragma once
// A component belongs to one game object and receives the engine's callbacks.
// Only components whose object is in a loaded scene receive them.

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
    bool is_active_and_enabled() const;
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

    GameObject* game_object_ = nullptr;
    bool awoken_ = false;
    bool enable_delivered_ = false;
    bool started_ = false;
    bool destroy_delivered_ = false;
};

}  // namespace engine
