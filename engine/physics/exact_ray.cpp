/*
 * Finds the nearest surface that a ray meets. The constructor sets what Bullet's broadphase needs,
 * process() filters each object the broadphase offers, and test() chooses a routine by shape type,
 * going into compounds part by part. The routines report to keep(), which holds the best hit so
 * far in the public fields. fraction starts at 1 and shrinks with nearer hits, so it also limits
 * every later test; one ExactRay therefore serves one ray.
 */
#include "engine/physics/exact_ray.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>
#include <utility>

namespace engine {

ExactRay::ExactRay(const btVector3& from, const btVector3& to, int group, int mask,
                   const btCollisionObject* ignore)
    : from_(from), to_(to), group_(group), mask_(mask), ignore_(ignore) {
    // What the broadphase needs to walk its tree along the ray.
    const btVector3 direction = (to - from).normalized();
    // An axis the ray does not move along gets a huge inverse in place of a division by zero. The
    // two ends must differ, since a zero vector cannot be normalized.
    for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = direction.dot(to - from);
}

bool ExactRay::process(const btBroadphaseProxy* proxy) {
    const auto* seen = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (seen == ignore_) return true;
    // A body added with group and mask 0 fails this test, so rays do not find a body without solid
    // parts.
    if (!(proxy->m_collisionFilterGroup & mask_) || !(group_ & proxy->m_collisionFilterMask))
        return true;
    test(*seen->getCollisionShape(), seen->getWorldTransform(), *seen, -1);
    return true;
}

void ExactRay::test(const btCollisionShape& shape, const btTransform& pose,
                    const btCollisionObject& owner, int part) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            test_box(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), pose, owner,
                     part);
            return;
        case SPHERE_SHAPE_PROXYTYPE:
            test_sphere(static_cast<const btSphereShape&>(shape).getRadius(), pose, owner, part);
            return;
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            // The child's index is passed on as the part, which tells the caller which piece of
            // the compound was hit.
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                test(*compound.getChildShape(i), pose * compound.getChildTransform(i), owner, i);
            return;
        }
        case EMPTY_SHAPE_PROXYTYPE:
            return;
        default:
            test_other(shape, pose, owner, part);
    }
}

// Slabs, in the box's own frame.
void ExactRay::test_box(const btVector3& half, const btTransform& pose,
                        const btCollisionObject& owner, int part) {
    // The pose turns and shifts but does not scale, so a fraction along the ray means the same in
    // the box's frame as in the world.
    const btTransform to_box = pose.inverse();
    const btVector3 start = to_box * from_;
    const btVector3 path = to_box * to_ - start;
    // The ray is inside the box between enter and leave. Starting them at 0 and at the best hit so
    // far drops boxes behind the start or beyond that hit.
    float enter = 0;
    float leave = fraction;
    int axis = -1;
    float facing = 0;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to these two faces: between them the axis sets no limit, outside
        // them there can be no hit.
        if (path[i] == 0) {
            if (std::abs(start[i]) > half[i]) return;
            continue;
        }
        // With half 1, start -3 and path 4, near is (-1 + 3) / 4 = 0.5 and far is (1 + 3) / 4 = 1.
        // A negative path gives them in reverse, hence the swap.
        float near = (-half[i] - start[i]) / path[i];
        float far = (half[i] - start[i]) / path[i];
        float side = -1;  // entering through the face on the negative side
        if (near > far) {
            std::swap(near, far);
            side = 1;
        }
        if (near > enter) {
            enter = near;
            axis = i;
            facing = side;
        }
        leave = std::min(leave, far);
        if (enter > leave) return;
    }
    if (axis < 0) return;  // starts inside
    btVector3 local_normal(0, 0, 0);
    local_normal[axis] = facing;
    keep(enter, pose.getBasis() * local_normal, owner, part);
}

void ExactRay::test_sphere(float radius, const btTransform& pose, const btCollisionObject& owner,
                           int part) {
    // Solves |offset + path * t| = radius, or a*t*t + 2*b*t + c = 0, for the smaller root, where
    // the ray enters. With radius 1, offset (-3, 0, 0) and path (4, 0, 0): a = 16, b = -12, c = 8,
    // disc = 16, so at = (12 - 4) / 16 = 0.5.
    const btVector3 offset = from_ - pose.getOrigin();
    const btVector3 path = to_ - from_;
    const float a = path.length2();
    const float b = offset.dot(path);
    const float c = offset.length2() - radius * radius;
    if (c <= 0) return;  // starts inside
    const float disc = b * b - a * c;
    if (disc < 0 || a == 0) return;
    const float at = (-b - std::sqrt(disc)) / a;
    if (at < 0 || at > fraction) return;
    keep(at, (offset + path * at) / radius, owner, part);
}

void ExactRay::test_other(const btCollisionShape& shape, const btTransform& pose,
                          const btCollisionObject& owner, int part) {
    btCollisionWorld::ClosestRayResultCallback result(from_, to_);
    // Bullet starts from the best hit so far and reports only what is nearer.
    result.m_closestHitFraction = fraction;
    btTransform start = btTransform::getIdentity();
    btTransform end = btTransform::getIdentity();
    start.setOrigin(from_);
    end.setOrigin(to_);
    btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&owner), &shape,
                                    pose, result);
    if (result.hasHit() && result.m_closestHitFraction < fraction)
        keep(result.m_closestHitFraction, result.m_hitNormalWorld.normalized(), owner, part);
}

void ExactRay::keep(float at, const btVector3& surface_normal, const btCollisionObject& owner,
                    int part) {
    // A hit at exactly 1 counts while nothing else was hit; after that, equal fractions leave the
    // first object in place.
    if (at > fraction || (object && at == fraction)) return;
    fraction = at;
    normal = surface_normal;
    object = &owner;
    child = part;
    // This limit is a length, not a share: a hit at 0.25 of a ray 40 long sets it to 10.
    m_lambda_max = at * (to_ - from_).length();
}

}  // namespace engine
