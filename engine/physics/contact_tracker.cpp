/*
 * Compares the contacts Bullet holds after a step with the pairs that touched before it, and emits
 * the differences as events. gather() fills found_ with one sorted entry per pair; update() merges
 * that with touching_, which has the same order, and builds next_, the list for the coming step.
 * Touches keep raw ColliderEntry pointers from step to step, so forget() has to run before an
 * entry is freed.
 */
#include "engine/physics/contact_tracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/physics/body_entry.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

// Velocity of a body's material at a point, as the step began; 0 for static.
btVector3 velocity_at(const ColliderEntry& e, const btVector3& point) {
    if (!e.body || !e.body->rigid) return btVector3(0, 0, 0);
    // A point on a turning body moves with v + w x r, where r runs from the centre of mass. A spin
    // of 2 about y with an arm of 3 along x adds (0, 0, -6). The saved velocities are used because
    // the solver has already changed the current ones.
    const btVector3 arm = point - e.body->rigid->getCenterOfMassPosition();
    return e.body->velocity_before + e.body->spin_before.cross(arm);
}

// A collider's convex shape and its pose in the world; nullptr while it is not placed.
const btConvexShape* placed_shape(const ColliderEntry& e, btTransform& pose) {
    switch (e.placement) {
        case ColliderEntry::Placement::Pending:
            return nullptr;
        case ColliderEntry::Placement::Alone:
        case ColliderEntry::Placement::BodyTrigger:
            if (!e.object) return nullptr;
            pose = e.object->getWorldTransform();
            break;
        case ColliderEntry::Placement::BodyPart:
            // A part has no Bullet object of its own, so its pose is the body's pose times its
            // place in the body's frame.
            if (!e.body || !e.body->rigid) return nullptr;
            pose = e.body->rigid->getWorldTransform() * e.local;
            break;
    }
    if (!e.shape || !e.shape->isConvex()) return nullptr;
    return static_cast<const btConvexShape*>(e.shape.get());
}

// Whether the two colliders' surfaces are at most `gap` apart.
bool within(const ColliderEntry& a, const ColliderEntry& b, float gap) {
    btTransform pose_a;
    btTransform pose_b;
    const btConvexShape* shape_a = placed_shape(a, pose_a);
    const btConvexShape* shape_b = placed_shape(b, pose_b);
    if (!shape_a || !shape_b) return false;
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    // GJK measures shapes that are apart; the penetration solver is there for overlapping ones,
    // whose distance comes out negative and passes the gap test as well.
    btGjkPairDetector gjk(shape_a, shape_b, &simplex, &penetration);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = pose_a;
    input.m_transformB = pose_b;
    btPointCollector closest;
    gjk.getClosestPoints(input, closest, nullptr);
    return closest.m_hasResult && closest.m_distance <= gap;
}

}  // namespace

bool ContactTracker::before(const Touch& x, const Touch& y) {
    // Two touches are the same pair when neither comes before the other. The trigger flag is part
    // of the key, so a collider switched from solid to trigger ends one pair and begins another.
    return std::tie(x.a->serial, x.b->serial, x.trigger) <
           std::tie(y.a->serial, y.b->serial, y.trigger);
}

ContactEvent ContactTracker::event(ContactEvent::Kind kind, const Touch& t) {
    ContactEvent e{kind, ContactPair{Ref<Collider>(t.a->collider), Ref<Collider>(t.b->collider),
                                     t.a->registration, t.b->registration}};
    if (kind == ContactEvent::Kind::CollisionEnter) {
        e.point = to_glm(t.point);
        e.relative_velocity = to_glm(velocity_at(*t.b, t.point) - velocity_at(*t.a, t.point));
    }
    return e;
}

void ContactTracker::gather(btDispatcher& dispatcher) {
    found_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderEntry* a = collider_at(m->getBody0(), first.m_index0);
        ColliderEntry* b = collider_at(m->getBody1(), first.m_index1);
        // One side at least must have a body, and the two must not share one, or a car's own parts
        // and triggers would report each other.
        if (!a || !b || (!a->body && !b->body) || a->body == b->body) continue;
        // The deepest point stands for the whole contact: of the distances 0.01, -0.03 and -0.01
        // the second is taken.
        int nearest = 0;
        for (int p = 1; p < points; ++p)
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(nearest).getDistance())
                nearest = p;
        const btManifoldPoint& pt = m->getContactPoint(nearest);
        // With the lower serial first, a pair has one form whichever way round Bullet lists it;
        // otherwise the merge in update() could take a continuing pair for an exit and an enter.
        if (a->serial > b->serial) std::swap(a, b);
        const bool trigger = a->collider->is_trigger() || b->collider->is_trigger();
        found_.push_back(Touch{a, b, trigger, pt.getDistance(),
                               (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f});
    }
    std::sort(found_.begin(), found_.end(), before);
    // Two parts of a compound may touch the same collider through separate
    // manifolds; the pair is one, with its nearest contact.
    size_t kept = 0;
    for (size_t i = 0; i < found_.size(); ++i) {
        // The list is sorted, so a touch that does not come after the last kept one is the same
        // pair. Compacting in place works because kept never passes i.
        if (kept > 0 && !before(found_[kept - 1], found_[i])) {
            if (found_[i].depth < found_[kept - 1].depth) found_[kept - 1] = found_[i];
        } else {
            found_[kept++] = found_[i];
        }
    }
    found_.resize(kept);
}

void ContactTracker::update(btDispatcher& dispatcher, std::vector<ContactEvent>& out) {
    using Kind = ContactEvent::Kind;
    gather(dispatcher);
    next_.clear();
    size_t i = 0;
    size_t j = 0;
    // A merge of two sorted lists. With found_ holding 1-2 and 1-4 and touching_ holding 1-2 and
    // 1-3, pair 1-2 goes on, 1-3 ends or is held, and 1-4 begins if it overlaps.
    while (i < found_.size() || j < touching_.size()) {
        if (j == touching_.size() || (i < found_.size() && before(found_[i], touching_[j]))) {
            const Touch& t = found_[i++];
            if (t.depth > 0) continue;  // near, not yet touching
            out.push_back(event(t.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, t));
            next_.push_back(t);
        } else if (i == found_.size() || before(touching_[j], found_[i])) {
            const Touch& t = touching_[j++];
            // Triggers end at once. A solid pair within the gap is carried over silently, with its
            // old depth and point, and one beyond it is dropped without an event.
            if (t.trigger)
                out.push_back(event(Kind::TriggerExit, t));
            else if (within(*t.a, *t.b, kHoldGap))
                next_.push_back(t);
        } else {
            // Depth is not tested here: a pair that already began goes on even when its nearest
            // distance has become positive.
            const Touch& t = found_[i++];
            ++j;
            if (t.trigger) out.push_back(event(Kind::TriggerStay, t));
            next_.push_back(t);
        }
    }
    touching_.swap(next_);
}

void ContactTracker::forget(const ColliderEntry& entry) {
    std::erase_if(touching_, [&](const Touch& t) { return t.a == &entry || t.b == &entry; });
}

}  // namespace engine
