#pragma once
// One Bullet dynamics world per engine World, made on first use, made anew at
// each scene load and destroyed with it. Gravity is (0, -9.81, 0). It steps
// once per engine fixed step, one Bullet step of the fixed length, so nothing
// moves while the time scale is 0.
//
// Each step: colliders and bodies added or changed since the last one are
// placed; objects that code moved carry their bodies and static colliders
// along (a dynamic body keeps its velocity); Bullet steps; dynamic bodies
// write their pose back to their transforms; then trigger and collision
// events are delivered (see contact_events.h), after the step, so handlers
// may destroy, disable or move anything.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/world.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/pose_stamp.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class RigidBody;
struct BodyEntry;
struct ColliderEntry;

class PhysicsWorld : public World::Extension {
  public:
    static constexpr float kGravity = -9.81f;

    // The world's physics, made on first use.
    static PhysicsWorld& of(World& world);
    // nullptr while nothing in the world has used physics.
    static PhysicsWorld* find(const World& world);

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world() const { return world_; }
    uint64_t step_count() const { return steps_; }

    // The nearest solid collider on the segment, triggers ignored; `ignore`
    // leaves one body out (a car casting its wheel rays). Exact on boxes and
    // spheres of any size; a ray that starts inside a collider does not hit
    // it. Sees colliders added since the last step at once; moves made by
    // code count from the next step.
    std::optional<RaycastHit> raycast(const glm::vec3& from, const glm::vec3& to,
                                      const RigidBody* ignore = nullptr);

    // Whether a box (its centre, half sizes and turn) meets any collider,
    // solid or trigger, other than those of `ignore` (its body's shape and
    // the triggers riding on it): where a car may be set down without
    // hitting anything or entering a zone. Shapes that only touch do not
    // meet. Sees what was added since the last step, like raycast.
    bool box_overlaps(const glm::vec3& centre, const glm::vec3& half_extents,
                      const glm::quat& rotation, const RigidBody* ignore = nullptr);

    // Places what was added or changed since the last step. The step and
    // every query do this themselves.
    void flush();

    // Called by the components as they join, change and leave.
    void add(Collider& collider);
    void remove(Collider& collider);
    void changed(Collider& collider);
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void changed(RigidBody& body, bool rebuild);

  private:
    // Watches a static collider's object for moves made by code.
    struct StaticWatch {
        GameObject* owner;
        PoseStamp stamp;
        ColliderEntry* entry;
    };

    void make_bullet();
    void on_scene_unloaded() override;
    void step();
    void queue(ColliderEntry& entry);
    void place(ColliderEntry& entry);
    void place_alone(ColliderEntry& entry);
    void wake_bodies_near(const btCollisionObject& object);
    void place_on_body_as_trigger(ColliderEntry& entry, BodyEntry& body);
    void unplace(ColliderEntry& entry);
    void rebuild(BodyEntry& body);
    void release_colliders(BodyEntry& body);
    void apply_settings(BodyEntry& body);
    void claim_colliders_below(GameObject& object);
    BodyEntry* body_for(GameObject& object) const;

    void follow_transforms();
    void follow_body(BodyEntry& body, std::vector<ColliderEntry*>& moved);
    void follow_static(StaticWatch& watch, const PoseStamp& stamp,
                       std::vector<ColliderEntry*>& moved);
    void carry_body_triggers();
    void write_back_poses();
    void deliver(const ContactEvent& event);

    World& world_;
    int hook_id_ = 0;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    // In the order they joined, which is the order Bullet sees them in.
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::vector<ColliderEntry*> queued_;
    std::vector<StaticWatch> statics_;
    bool reshape_needed_ = false;
    bool stepping_ = false;
    float damping_step_ = 0;
    uint64_t steps_ = 0;
    // Transform::changes_everywhere() after the last write-back.
    uint64_t changes_seen_ = UINT64_MAX;
    ContactTracker tracker_;
    std::vector<ContactEvent> events_;
};

}  // namespace engine
