// Index of this file:
//   Helpers
//   The world of a scene
//   Queries
//   Joining, changing and leaving
//   Placing colliders and building bodies
//   The step

#include "engine/physics/physics_world.h"

// Sections: queries; joining, changing and leaving; placing colliders and
// building bodies; the step (following transforms, writing poses back,
// delivering contacts).

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/body_entry.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_entry.h"
#include "engine/physics/collision_filter.h"
#include "engine/physics/exact_overlap.h"
#include "engine/physics/exact_ray.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace filter = collision_filter;
using Placement = ColliderEntry::Placement;

// ---- Helpers ----

namespace {

// Absolute values, so a mirrored object with a scale of -2 gets a shape of size 2, and flipping
// the sign alone does not count as a change of scale.
glm::vec3 world_scale(const GameObject& o) {
    return glm::abs(o.transform().lossy_scale());
}

// Scale is left out here: it reaches Bullet through make_shape(), as the pose carries only a place
// and a turn.
btTransform object_pose(const GameObject& o) {
    return to_bt(o.transform().position(), o.transform().rotation());
}

// The collider's shape in world space: its object's pose, moved by the centre.
btTransform collider_pose(const Collider& c) {
    const Transform& t = c.transform();
    // The centre goes through the whole matrix, so scale applies to it too: a centre of (1, 0, 0)
    // on an object scaled by 2 lies 2 units from the object's origin.
    const glm::vec3 origin(t.local_to_world() * glm::vec4(c.center(), 1.0f));
    return to_bt(origin, t.rotation());
}

bool is_identity(const btTransform& t) {
    // The squared length allows an offset of up to 1e-6 units. The absolute value is needed
    // because a quaternion and its negative are the same turn; the bound on w lets through about
    // 0.16 degrees.
    return t.getOrigin().length2() < 1e-12f && std::abs(t.getRotation().w()) > 1.0f - 1e-6f;
}

// Bullet scales velocity by (1 - d)^dt each step; this d makes that 1 / (1 + drag * dt).
float damping_for(float drag, float step) {
    // No drag means no damping, and the early return also keeps a step of zero out of the division
    // below.
    if (drag <= 0 || step <= 0) return 0;
    // With a drag of 1 and a step of 0.02, this is 1 - 1.02^-50, about 0.63. Bullet raises the
    // remaining 0.37 to the power 0.02, which gives back 1 / 1.02 for the step.
    return 1.0f - std::pow(1.0f + drag * step, -1.0f / step);
}

// Gives 0 for a frozen axis and 1 for a free one, ready to be multiplied into velocities or handed
// over as Bullet's factors.
btVector3 free_axes(uint8_t frozen, uint8_t x, uint8_t y, uint8_t z) {
    return btVector3((frozen & x) ? 0.0f : 1.0f, (frozen & y) ? 0.0f : 1.0f,
                     (frozen & z) ? 0.0f : 1.0f);
}

void insert_by_serial(std::vector<ColliderEntry*>& list, ColliderEntry* entry) {
    // The list must already be sorted by serial. Equal serials go in after those present, and the
    // order does not depend on when colliders were queued; for parts it is also the order of the
    // compound's children.
    auto at = std::upper_bound(
        list.begin(), list.end(), entry,
        [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
    list.insert(at, entry);
}

// A body without solid colliders still falls; it gets the inertia of a ball
// of half a metre.
btVector3 inertia_without_shape(float mass) {
    // A solid ball has 2/5 * m * r^2, which for r = 0.5 is 0.1 * m: a body of mass 10 gets 1 about
    // each axis.
    const float i = 0.1f * mass;
    return btVector3(i, i, i);
}

// Wakes the bodies whose bounds meet an object's: a static collider that
// appears or moves next to a sleeping body is noticed by it.
class WakeBodies : public btBroadphaseAabbCallback {
  public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The tag must be checked first, since colliders standing alone and triggers are in the
        // same broadphase. A plain activate() leaves kinematic bodies as they are.
        if (object->getUserIndex() == kBodyTag) object->activate();
        return true;
    }
};

}  // namespace

// ---- The world of a scene ----

PhysicsWorld& PhysicsWorld::of(World& world) {
    // Makes the physics world on first use, while find() only looks and may return null.
    if (PhysicsWorld* physics = world.find_extension<PhysicsWorld>()) return *physics;
    return world.add_extension(std::make_unique<PhysicsWorld>(world));
}

PhysicsWorld* PhysicsWorld::find(const World& world) {
    return world.find_extension<PhysicsWorld>();
}

// The damping step starts as the world's current one, so step() reapplies the settings of bodies
// only once that length changes.
PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), damping_step_(world.time_state().fixed_delta_time) {
    make_bullet();
    hook_id_ = world_.add_fixed_step_hook([this] { step(); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook holds `this`, so it must go before anything it would use.
    world_.remove_fixed_step_hook(hook_id_);
    // Components normally leave before the world goes; any still here are cut loose.
    for (auto& b : bodies_) {
        // Bullet keeps plain pointers to bodies and objects, so they are taken out before their
        // owners free them.
        if (b->in_world) dynamics_->removeRigidBody(b->rigid.get());
        // With these cleared, a component that leaves later finds no entry and returns at once
        // instead of reaching into a dead world.
        b->body->physics_ = nullptr;
        b->body->entry_ = nullptr;
    }
    for (auto& c : colliders_) {
        // Parts of a body have no object of their own; only colliders standing alone and triggers
        // on bodies do.
        if (c->object) dynamics_->removeCollisionObject(c->object.get());
        c->collider->physics_ = nullptr;
        c->collider->entry_ = nullptr;
    }
}

void PhysicsWorld::make_bullet() {
    // Built in order of need: the dynamics world keeps pointers to the other four, so they must
    // outlive it.
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), configuration_.get());
    // Set here and not in the constructor, because each new Bullet world starts with its own
    // default gravity.
    dynamics_->setGravity(btVector3(0, kGravity, 0));
    // Static colliders sleep; they get new bounds only when code moves them.
    dynamics_->setForceUpdateAllAabbs(false);
}

// Bullet's broadphase tree, pair cache, object ids and order, manifold
// pools and solver seed are all shaped by what it held before, and they set
// the order in which contacts are found and solved: a scene loaded late in a
// run would play otherwise than from a fresh start. A new Bullet world takes
// over at each load; what stays across it (kept objects) moves over as it
// stands, in the order the old world held it, with its velocities. A
// sleeping body is woken: the new world finds contacts only for bodies awake.
void PhysicsWorld::on_scene_unloaded() {
    struct Held {
        btCollisionObject* object;
        int group;
        int mask;
    };
    // Everything is copied out first: removing an object changes Bullet's array, and destroys the
    // proxy that holds its group and mask.
    std::vector<Held> held;
    const btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
    held.reserve(static_cast<size_t>(objects.size()));
    for (int i = 0; i < objects.size(); ++i) {
        const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        held.push_back({objects[i], proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask});
    }
    for (const Held& h : held) {
        if (btRigidBody* body = btRigidBody::upcast(h.object))
            dynamics_->removeRigidBody(body);
        else
            dynamics_->removeCollisionObject(h.object);
    }
    // The dynamics world goes first, as it points to the rest; the others follow in the reverse of
    // the order they were made.
    dynamics_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
    make_bullet();
    for (const Held& h : held) {
        if (btRigidBody* body = btRigidBody::upcast(h.object)) {
            dynamics_->addRigidBody(body, h.group, h.mask);
            // Does nothing to a kinematic body, which is kept from sleeping by its activation
            // state anyway.
            body->activate();
        } else {
            dynamics_->addCollisionObject(h.object, h.group, h.mask);
        }
    }
}

// ---- Queries ----

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& from, const glm::vec3& to,
                                                const RigidBody* ignore) {
    // A NaN or infinite end would spoil the comparisons in the search, so it is logged and counts
    // as no hit.
    if (!finite(from) || !finite(to)) {
        Log::error("raycast: the ends of the ray must be finite");
        return std::nullopt;
    }
    // A ray of no length has no direction to test along.
    if (from == to) return std::nullopt;
    // Brings in colliders and bodies still waiting, so a query right after a change sees it.
    // During a step this does nothing and the ray meets the world as it stands.
    flush();
    const btVector3 start = to_bt(from);
    const btVector3 end = to_bt(to);
    const btCollisionObject* skip = nullptr;
    // Read after flush(), which may have only just built the rigid body. A body of another physics
    // world is not skipped.
    if (ignore && ignore->physics_ == this && ignore->entry_) skip = ignore->entry_->rigid.get();
    ExactRay ray(start, end, filter::kRayGroup, filter::kRayMask, skip);
    // The broadphase offers objects whose bounds the ray may cross; the exact test in the callback
    // keeps the nearest hit.
    broadphase_->rayTest(start, end, ray);
    if (!ray.has_hit()) return std::nullopt;
    RaycastHit hit;
    hit.point = to_glm(start.lerp(end, ray.fraction));
    hit.normal = to_glm(ray.normal.safeNormalize());
    // The fraction is a share of the whole ray: on a ray of 10 units, 0.25 is a distance of 2.5.
    hit.distance = ray.fraction * (end - start).length();
    // The child index tells which part of a compound was hit, so the hit names that collider and
    // not just the body.
    const ColliderEntry* entry = collider_at(ray.object, ray.child);
    hit.collider = entry ? entry->collider : nullptr;
    return hit;
}

bool PhysicsWorld::box_overlaps(const glm::vec3& centre, const glm::vec3& half_extents,
                                const glm::quat& rotation, const RigidBody* ignore) {
    // The turn need not have unit length, as it is normalised below, but one of nearly zero length
    // would be divided by almost nothing.
    const bool turn_usable = finite(glm::vec3(rotation.x, rotation.y, rotation.z)) &&
                             std::isfinite(rotation.w) && glm::length(rotation) > 1e-6f;
    if (!finite(centre) || !finite(half_extents) || !turn_usable) {
        Log::error("box_overlaps: the box must be finite and its turn a rotation");
        return false;
    }
    flush();
    // Negative half extents are taken as their size, so (-1, 2, 1) asks about the same box as (1,
    // 2, 1).
    const btVector3 half = to_bt(glm::abs(half_extents));
    const btTransform pose = to_bt(centre, glm::normalize(rotation));
    const BodyEntry* skip = ignore && ignore->physics_ == this ? ignore->entry_ : nullptr;
    ExactOverlap probe(
        half, pose, filter::kDynamic, filter::kAnyGroup, [skip](const btCollisionObject& seen) {
            // The ignored body is left out together with its triggers, which are separate Bullet
            // objects and would otherwise be met on their own.
            if (!skip) return false;
            if (&seen == skip->rigid.get()) return true;
            return std::any_of(
                skip->triggers.begin(), skip->triggers.end(),
                [&seen](const ColliderEntry* t) { return t->object.get() == &seen; });
        });
    btVector3 low;
    btVector3 high;
    // Upright bounds around the turned box pick the candidates; the probe then tests each one
    // against the turned box itself.
    btBoxShape(half).getAabb(pose, low, high);
    broadphase_->aabbTest(low, high, probe);
    return probe.met;
}

// ---- Joining, changing and leaving ----

void PhysicsWorld::add(Collider& collider) {
    // Joining twice is harmless: a collider with an entry is already in the world.
    if (collider.entry_) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->owner = &collider.game_object();
    entry->serial = collider.serial();
    // The count lives on the collider and outlasts the entry, so a collider that leaves and joins
    // again gets a new number.
    entry->registration = ++collider.registration_;
    collider.physics_ = this;
    collider.entry_ = entry.get();
    // Taken before the move below empties `entry`; the object itself stays where it is on the
    // heap.
    ColliderEntry& e = *entry;
    colliders_.push_back(std::move(entry));
    // No shape is made yet. That waits for the next flush(), so settings changed in between cost
    // nothing extra.
    queue(e);
}

void PhysicsWorld::remove(Collider& collider) {
    ColliderEntry* e = collider.entry_;
    if (!e) return;
    // The entry must be out of Bullet, the queue and the tracker before the last line frees it,
    // since these are reached through plain pointers.
    unplace(*e);
    if (e->queued) std::erase(queued_, e);
    tracker_.forget(*e);
    collider.entry_ = nullptr;
    collider.physics_ = nullptr;
    std::erase_if(colliders_, [e](const auto& c) { return c.get() == e; });
}

void PhysicsWorld::changed(Collider& collider) {
    if (ColliderEntry* e = collider.entry_) {
        // Unplaced at once and placed again at the next flush(). Further changes before then do no
        // more work, because a pending entry is left alone and queued once.
        unplace(*e);
        queue(*e);
    }
}

void PhysicsWorld::add(RigidBody& body) {
    if (body.entry_) return;
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    entry->owner = &body.game_object();
    body.physics_ = this;
    body.entry_ = entry.get();
    bodies_.push_back(std::move(entry));
    reshape_needed_ = true;
    // Colliders that stood alone, or belonged to a body further up, are queued so that body_for()
    // can find this one.
    claim_colliders_below(body.game_object());
}

void PhysicsWorld::remove(RigidBody& body) {
    BodyEntry* b = body.entry_;
    if (!b) return;
    if (b->rigid) {
        // The velocities go back to the component, and rebuild() reads them when it makes a new
        // rigid body: a body that leaves and joins again keeps its motion.
        body.velocity_ = to_glm(b->rigid->getLinearVelocity());
        body.angular_velocity_ = to_glm(b->rigid->getAngularVelocity());
        if (b->in_world) dynamics_->removeRigidBody(b->rigid.get());
        b->rigid.reset();
        b->compound.reset();
    }
    // Comes after the rigid body and compound are gone, because it frees the shapes they pointed
    // to.
    release_colliders(*b);
    body.entry_ = nullptr;
    body.physics_ = nullptr;
    std::erase_if(bodies_, [b](const auto& e) { return e.get() == b; });
}

void PhysicsWorld::changed(RigidBody& body, bool rebuild) {
    BodyEntry* b = body.entry_;
    if (!b) return;
    // A change of shape or filter waits for flush(); other settings take effect at once when there
    // is a rigid body to hold them.
    if (rebuild || !b->rigid) {
        b->reshape = true;
        reshape_needed_ = true;
        return;
    }
    apply_settings(*b);
}

// Colliders on a new body's object and below it may now belong to it.
void PhysicsWorld::claim_colliders_below(GameObject& object) {
    for (const auto& c : object.components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (collider && collider->alive() && collider->physics_ == this) {
            // The walk also goes below nested bodies. Their colliders are queued too, and
            // body_for() gives them back to the nearest body.
            unplace(*collider->entry_);
            queue(*collider->entry_);
        }
    }
    for (GameObject* child : object.children())
        if (child->alive()) claim_colliders_below(*child);
}

// The nearest body in the world on the object or above it.
BodyEntry* PhysicsWorld::body_for(GameObject& object) const {
    // Starts at the object itself, so a body on the same object wins over one on a parent.
    for (GameObject* at = &object; at; at = at->parent())
        for (const auto& c : at->components())
            if (auto* body = dynamic_cast<RigidBody*>(c.get());
                body && body->alive() && body->physics_ == this)
                return body->entry_;
    return nullptr;
}

// ---- Placing colliders and building bodies ----

void PhysicsWorld::queue(ColliderEntry& entry) {
    if (entry.queued) return;
    entry.queued = true;
    queued_.push_back(&entry);
}

void PhysicsWorld::flush() {
    // Wheel rays cast from inside Bullet's step must not rebuild bodies under it.
    if (stepping_) return;
    // Placing comes before rebuilding, since a collider that becomes a part asks for its body to
    // be rebuilt. The loop runs until neither leaves work behind.
    while (!queued_.empty() || reshape_needed_) {
        std::vector<ColliderEntry*> placing;
        placing.swap(queued_);
        for (ColliderEntry* e : placing) {
            // Cleared before placing, so the entry can be queued again from here on.
            e->queued = false;
            place(*e);
        }
        // Cleared after placing, which may set it, and before rebuilding, so a request raised
        // during a rebuild is not lost.
        reshape_needed_ = false;
        for (auto& b : bodies_)
            if (b->reshape) rebuild(*b);
    }
}

void PhysicsWorld::place(ColliderEntry& e) {
    BodyEntry* body = body_for(*e.owner);
    if (!body) {
        place_alone(e);
        return;
    }
    e.body = body;
    // Taken against the body's object; follow_body() takes it the same way when it looks for parts
    // and triggers that were moved.
    e.stamp = pose_stamp(*e.owner, body->owner);
    if (e.collider->is_trigger()) {
        place_on_body_as_trigger(e, *body);
        return;
    }
    // A part gets neither shape nor object here: rebuild() makes the shapes of all the body's
    // parts together.
    e.placement = Placement::BodyPart;
    insert_by_serial(body->parts, &e);
    body->reshape = true;
    reshape_needed_ = true;
}

void PhysicsWorld::place_alone(ColliderEntry& e) {
    const Collider& c = *e.collider;
    // Kept to be compared later: follow_static() makes a new shape only when the scale differs
    // from this one.
    e.shape_scale = world_scale(*e.owner);
    e.shape = c.make_shape(e.shape_scale);
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setWorldTransform(collider_pose(c));
    e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (c.is_trigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Asleep, the object is passed over when Bullet refreshes bounds, so whoever moves it must
    // call updateSingleAabb().
    e.object->setActivationState(ISLAND_SLEEPING);
    e.object->setUserPointer(&e);
    // The tag says what the user pointer leads to, a ColliderEntry here and a BodyEntry for
    // bodies, and must be checked before casting it.
    e.object->setUserIndex(kColliderTag);
    dynamics_->addCollisionObject(e.object.get(),
                                  c.is_trigger() ? filter::kTrigger : filter::kStatic,
                                  c.is_trigger() ? filter::kTriggerMask : filter::kStaticMask);
    e.placement = Placement::Alone;
    statics_.push_back(StaticWatch{e.owner, pose_stamp(*e.owner, nullptr), &e});
    wake_bodies_near(*e.object);
}

void PhysicsWorld::wake_bodies_near(const btCollisionObject& object) {
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    WakeBodies wake;
    broadphase_->aabbTest(low, high, wake);
}

// A trigger on a body is an object of its own that the body carries: inside
// the body's shape it would push like a solid part.
void PhysicsWorld::place_on_body_as_trigger(ColliderEntry& e, BodyEntry& body) {
    const Collider& c = *e.collider;
    e.shape_scale = world_scale(*e.owner);
    e.shape = c.make_shape(e.shape_scale);
    const btTransform body_pose = object_pose(*body.owner);
    // The pose in the body's frame: with no turn, a body at x = 5 and a trigger at x = 7 give 2,
    // so when the body reaches 10 the trigger is put at 12.
    e.local = body_pose.inverse() * collider_pose(c);
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Never asleep, so Bullet refreshes its bounds each step as the body carries it about.
    e.object->forceActivationState(DISABLE_DEACTIVATION);
    // The rigid body's pose is the one that counts once it exists; before the first rebuild only
    // the object's pose is known.
    e.object->setWorldTransform((body.rigid ? body.rigid->getWorldTransform() : body_pose) *
                                e.local);
    e.object->setUserPointer(&e);
    e.object->setUserIndex(kColliderTag);
    dynamics_->addCollisionObject(e.object.get(), filter::kBodyTrigger, filter::kBodyTriggerMask);
    e.placement = Placement::BodyTrigger;
    insert_by_serial(body.triggers, &e);
}

void PhysicsWorld::unplace(ColliderEntry& e) {
    switch (e.placement) {
        case Placement::Pending:
            return;
        case Placement::Alone:
            dynamics_->removeCollisionObject(e.object.get());
            // The watch holds plain pointers to the entry and its owner, so it must not outlast
            // the placement.
            std::erase_if(statics_, [&e](const StaticWatch& w) { return w.entry == &e; });
            break;
        case Placement::BodyTrigger:
            dynamics_->removeCollisionObject(e.object.get());
            std::erase(e.body->triggers, &e);
            break;
        case Placement::BodyPart:
            // The body's shape still holds this part until it is rebuilt.
            std::erase(e.body->parts, &e);
            e.body->retired.push_back(std::move(e.shape));
            e.body->reshape = true;
            reshape_needed_ = true;
            break;
    }
    // The object goes before the shape it points to. A retired shape has already been moved out,
    // so the second reset does nothing for a part.
    e.object.reset();
    e.shape.reset();
    e.body = nullptr;
    e.placement = Placement::Pending;
}

// A body that leaves hands its colliders back to be placed anew (static, or
// on a body further up).
void PhysicsWorld::release_colliders(BodyEntry& b) {
    // Parts drop their shapes directly, with no retiring: remove() has already destroyed the rigid
    // body that used them.
    for (ColliderEntry* part : b.parts) {
        part->shape.reset();
        part->body = nullptr;
        part->placement = Placement::Pending;
        queue(*part);
    }
    for (ColliderEntry* trigger : b.triggers) {
        dynamics_->removeCollisionObject(trigger->object.get());
        trigger->object.reset();
        trigger->shape.reset();
        trigger->body = nullptr;
        trigger->placement = Placement::Pending;
        queue(*trigger);
    }
    b.parts.clear();
    b.triggers.clear();
    b.retired.clear();
}

// The body's shape is its parts in its own frame: the one part itself when it
// sits at the body's origin, a compound otherwise.
void PhysicsWorld::rebuild(BodyEntry& b) {
    b.reshape = false;
    if (b.in_world) {
        dynamics_->removeRigidBody(b.rigid.get());
        b.in_world = false;
    }
    const btTransform body_pose = object_pose(*b.owner);
    const btTransform to_body = body_pose.inverse();
    // Old shapes are held until the function returns, because the rigid body points to one of them
    // until it is given the new shape.
    std::vector<std::unique_ptr<btCollisionShape>> old_shapes = std::move(b.retired);
    b.retired.clear();
    for (ColliderEntry* part : b.parts) {
        old_shapes.push_back(std::move(part->shape));
        part->shape_scale = world_scale(*part->owner);
        part->shape = part->collider->make_shape(part->shape_scale);
        part->local = to_body * collider_pose(*part->collider);
        part->stamp = pose_stamp(*part->owner, b.owner);
    }
    const std::unique_ptr<btCompoundShape> old_compound = std::move(b.compound);
    btCollisionShape* shape = &b.empty;
    // Used directly, a single part is not a compound, so hits on it carry no child index.
    if (b.parts.size() == 1 && is_identity(b.parts.front()->local)) {
        shape = b.parts.front()->shape.get();
    } else if (!b.parts.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        for (ColliderEntry* part : b.parts)
            b.compound->addChildShape(part->local, part->shape.get());
        shape = b.compound.get();
    }
    b.scale = world_scale(*b.owner);
    if (b.rigid) {
        b.rigid->setCollisionShape(shape);
    } else {
        // Made with mass 0 and no motion state: apply_settings() gives the real mass, and poses
        // are copied by hand. A rigid body that already exists keeps its pose and velocities
        // through a rebuild.
        b.rigid = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape));
        b.rigid->setWorldTransform(body_pose);
        b.rigid->setInterpolationWorldTransform(body_pose);
        b.rigid->setLinearVelocity(to_bt(b.body->velocity_));
        b.rigid->setAngularVelocity(to_bt(b.body->angular_velocity_));
        b.rigid->setUserPointer(&b);
        b.rigid->setUserIndex(kBodyTag);
        b.stamp = pose_stamp(*b.owner, nullptr);
    }
    // Must come before the body is added, since Bullet sorts static bodies from moving ones by the
    // flags that the mass sets.
    apply_settings(b);
    const bool kinematic = b.body->is_kinematic_;
    int group = kinematic ? filter::kKinematic : filter::kDynamic;
    int mask = kinematic ? filter::kKinematicMask : filter::kDynamicMask;
    // With no group and no mask the body meets nothing, yet it stays in the world and is moved by
    // gravity and velocity.
    if (b.parts.empty()) group = mask = 0;
    dynamics_->addRigidBody(b.rigid.get(), group, mask);
    b.in_world = true;
    if (kinematic) b.rigid->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::apply_settings(BodyEntry& b) {
    const RigidBody& body = *b.body;
    btRigidBody& r = *b.rigid;
    const int flags = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.is_kinematic_) {
        r.setMassProps(0, btVector3(0, 0, 0));
        r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Stays as it is for a body without parts; otherwise the shape works out its own and
        // overwrites it.
        btVector3 inertia = inertia_without_shape(body.mass_);
        if (!b.parts.empty()) r.getCollisionShape()->calculateLocalInertia(body.mass_, inertia);
        // The flags go first: those of a newly made body still say static, and setMassProps()
        // clears that for a mass above zero. The other way round would put it back.
        r.setCollisionFlags(flags);
        r.setMassProps(body.mass_, inertia);
        // A body that was kinematic would otherwise never sleep. Only the forced call gets Bullet
        // out of this state.
        if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
    }
    r.updateInertiaTensor();
    const bool falls = body.use_gravity_ && !body.is_kinematic_;
    // The flag is needed as well as the zero gravity below, because addRigidBody() hands the
    // world's gravity to any moving body without it.
    r.setFlags(falls ? (r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                     : (r.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    // Comes after the mass, since Bullet turns the acceleration into a force with the mass it has
    // at this moment.
    r.setGravity(falls ? dynamics_->getGravity() : btVector3(0, 0, 0));
    r.setDamping(damping_for(body.linear_drag_, damping_step_),
                 damping_for(body.angular_drag_, damping_step_));
    const uint8_t frozen = body.constraints_;
    const btVector3 moves = free_axes(frozen, RigidBody::kFreezePositionX,
                                      RigidBody::kFreezePositionY, RigidBody::kFreezePositionZ);
    const btVector3 turns = free_axes(frozen, RigidBody::kFreezeRotationX,
                                      RigidBody::kFreezeRotationY, RigidBody::kFreezeRotationZ);
    r.setLinearFactor(moves);
    r.setAngularFactor(turns);
    // The factors hold back only what is added from now on, so motion along a frozen axis is
    // removed here: (3, 4, 0) with x frozen becomes (0, 4, 0).
    r.setLinearVelocity(r.getLinearVelocity() * moves);
    r.setAngularVelocity(r.getAngularVelocity() * turns);
    r.activate();
}

// ---- The step ----

void PhysicsWorld::step() {
    const float dt = world_.time_state().fixed_delta_time;
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    if (dt != damping_step_) {
        damping_step_ = dt;
        for (auto& b : bodies_)
            if (b->rigid) apply_settings(*b);
    }
    flush();
    follow_transforms();
    for (auto& b : bodies_) {
        // Noted before the step, because the solver replaces them with the velocities after
        // contact.
        b->velocity_before = b->rigid->getLinearVelocity();
        b->spin_before = b->rigid->getAngularVelocity();
    }
    // While this is set, flush() returns at once, so queries made inside the step cannot change
    // what Bullet is working on.
    stepping_ = true;
    // With 0 substeps Bullet takes one step of exactly dt, and carries no leftover time to the
    // next.
    dynamics_->stepSimulation(dt, 0);
    stepping_ = false;
    // Done before contacts are delivered, so handlers find objects at their new poses.
    write_back_poses();
    ++steps_;
    events_.clear();
    tracker_.update(*dispatcher_, events_);
    for (const ContactEvent& e : events_) deliver(e);
}

void PhysicsWorld::follow_transforms() {
    // When no transform anywhere changed since our own write-back, nothing
    // was moved by code and the search can be skipped.
    if (Transform::changes_everywhere() != changes_seen_) {
        // Collected first and unplaced afterwards, since unplacing takes entries out of the very
        // lists being walked.
        std::vector<ColliderEntry*> moved;
        for (auto& b : bodies_) follow_body(*b, moved);
        for (StaticWatch& w : statics_)
            if (const PoseStamp stamp = pose_stamp(*w.owner, nullptr); stamp != w.stamp)
                [[unlikely]]
                follow_static(w, stamp, moved);
        for (ColliderEntry* e : moved) {
            unplace(*e);
            queue(*e);
        }
        // Places and rebuilds now, so the coming step already works with what was moved.
        flush();
    }
    // Runs even when no code moved anything, because the last step may have moved the bodies.
    carry_body_triggers();
}

// A body whose object code moved jumps there, keeping its velocity; a
// kinematic one moves there over the step, pushing what is in the way.
void PhysicsWorld::follow_body(BodyEntry& b, std::vector<ColliderEntry*>& moved) {
    const PoseStamp stamp = pose_stamp(*b.owner, nullptr);
    if (stamp != b.stamp) {
        b.stamp = stamp;
        const btTransform pose = object_pose(*b.owner);
        b.rigid->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose, and Bullet takes its velocity from
        // the difference: 0.1 units in a step of 0.02 pushes at 5 units a second. For other bodies
        // both poses are set, so the jump adds no speed.
        if (!b.body->is_kinematic_) {
            b.rigid->setInterpolationWorldTransform(pose);
            b.rigid->activate(true);
        }
        if (world_scale(*b.owner) != b.scale) {
            b.reshape = true;
            reshape_needed_ = true;
        }
    }
    for (ColliderEntry* part : b.parts) {
        if (pose_stamp(*part->owner, b.owner) == part->stamp) continue;
        // A part still under this body only needs the shape rebuilt; one that now belongs
        // elsewhere is placed anew.
        if (body_for(*part->owner) == &b) {
            b.reshape = true;
            reshape_needed_ = true;
        } else {
            moved.push_back(part);
        }
    }
    for (ColliderEntry* trigger : b.triggers)
        if (pose_stamp(*trigger->owner, b.owner) != trigger->stamp) moved.push_back(trigger);
}

// A static collider that code moved follows; one that changed scale or now
// sits under a body is placed anew.
void PhysicsWorld::follow_static(StaticWatch& w, const PoseStamp& stamp,
                                 std::vector<ColliderEntry*>& moved) {
    w.stamp = stamp;
    ColliderEntry& e = *w.entry;
    // A new scale needs a new shape, and a body above makes the collider a part or trigger of it,
    // so moving the object would not be enough.
    if (world_scale(*e.owner) != e.shape_scale || body_for(*e.owner)) {
        moved.push_back(&e);
        return;
    }
    e.object->setWorldTransform(collider_pose(*e.collider));
    // Needed because the object sleeps: without it the broadphase would go on finding the collider
    // at its old place.
    dynamics_->updateSingleAabb(e.object.get());
    wake_bodies_near(*e.object);
}

void PhysicsWorld::carry_body_triggers() {
    for (auto& b : bodies_)
        for (ColliderEntry* trigger : b->triggers)
            trigger->object->setWorldTransform(b->rigid->getWorldTransform() * trigger->local);
}

// Our own writes are recorded, so they do not count as moves by code.
void PhysicsWorld::write_back_poses() {
    for (auto& b : bodies_) {
        // Kinematic bodies take their pose from the object, not the other way round, and a
        // sleeping body has not moved.
        if (b->body->is_kinematic_ || !b->rigid->isActive()) continue;
        const btTransform& pose = b->rigid->getWorldTransform();
        Transform& t = b->owner->transform();
        t.set_position(to_glm(pose.getOrigin()));
        t.set_rotation(to_glm(pose.getRotation()));
    }
    // Stamped in a second loop, after every write, because writing one object's pose also moves
    // the objects below it.
    for (auto& b : bodies_) b->stamp = pose_stamp(*b->owner, nullptr);
    // Read last, so that an equal count at the next step means nothing has moved since.
    changes_seen_ = Transform::changes_everywhere();
}

void PhysicsWorld::deliver(const ContactEvent& e) {
    switch (e.kind) {
        case ContactEvent::Kind::TriggerEnter:
            deliver_trigger(TriggerPhase::Enter, e.pair);
            break;
        case ContactEvent::Kind::TriggerStay:
            deliver_trigger(TriggerPhase::Stay, e.pair);
            break;
        case ContactEvent::Kind::TriggerExit:
            deliver_trigger(TriggerPhase::Exit, e.pair);
            break;
        case ContactEvent::Kind::CollisionEnter:
            // Only this kind passes on a point and a relative velocity; the trigger kinds need
            // just the pair and the phase.
            deliver_collision(e.pair, e.point, e.relative_velocity);
            break;
    }
}

}  // namespace engine
