/*
 * Answers whether an oriented box overlaps any collision object the broadphase offers it. Each
 * proxy passes the group and mask filter, then the optional skip test, and only then an exact test
 * chosen by its shape type. The first hit sets met, which nothing here resets, so one object
 * serves one query. Surfaces that merely touch do not count as overlapping.
 */
#include "engine/physics/exact_overlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Added to the turn between two boxes, so that edges that are almost
// parallel give no axis of their near-zero cross product.
constexpr float kParallel = 1e-6f;

// How far a box with half sizes `half` and axes `axes` (columns) reaches
// along `axis`.
float reach(const btVector3& half, const btMatrix3x3& axes, const btVector3& axis) {
    // Sums each half size times the axis's share along that edge: half sizes (1, 2, 3), unturned,
    // reach 2 along y. The axis need not have unit length, since a longer one scales the reaches
    // and the centre distance alike.
    return half.x() * std::abs(axes.getColumn(0).dot(axis)) +
           half.y() * std::abs(axes.getColumn(1).dot(axis)) +
           half.z() * std::abs(axes.getColumn(2).dot(axis));
}

}  // namespace

ExactOverlap::ExactOverlap(const btVector3& half, const btTransform& pose, int group, int mask,
                           std::function<bool(const btCollisionObject&)> skip)
    : half_(half), pose_(pose), group_(group), mask_(mask), skip_(std::move(skip)) {}

bool ExactOverlap::process(const btBroadphaseProxy* proxy) {
    // Makes further calls do nothing after a hit, even if the caller goes on past a false.
    if (met) return false;
    const auto* seen = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Both sides must accept each other: its group in our mask, and our group in its mask.
    if (!(proxy->m_collisionFilterGroup & mask_) || !(group_ & proxy->m_collisionFilterMask))
        return true;
    // An empty function is allowed, but calling one would throw, hence the check first.
    if (skip_ && skip_(*seen)) return true;
    met = meets(*seen->getCollisionShape(), seen->getWorldTransform());
    return !met;
}

bool ExactOverlap::meets(const btCollisionShape& shape, const btTransform& pose) const {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return meets_box(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                             pose);
        case SPHERE_SHAPE_PROXYTYPE:
            return meets_sphere(static_cast<const btSphereShape&>(shape).getRadius(), pose);
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            // Child transforms are relative to the compound, so they are chained onto its pose;
            // the recursion also handles compounds inside compounds.
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                if (meets(*compound.getChildShape(i), pose * compound.getChildTransform(i)))
                    return true;
            return false;
        }
        case EMPTY_SHAPE_PROXYTYPE:
            return false;
        default:
            return meets_other(shape, pose);
    }
}

// The two boxes are apart when one of the fifteen axes (the faces of each,
// the crosses of their edges) separates them.
bool ExactOverlap::meets_box(const btVector3& half, const btTransform& pose) const {
    const btMatrix3x3& a = pose_.getBasis();
    btMatrix3x3 b = pose.getBasis();
    const btVector3 between = pose.getOrigin() - pose_.getOrigin();
    const auto apart = [&](const btVector3& axis) {
        // The cross product of parallel edges is zero, and 0 >= 0 below would report a gap between
        // boxes that overlap. The face axes already cover that case.
        if (axis.length2() < kParallel) return false;
        // Two unturned boxes with half size 0.5 and centres 1 apart along x give 1 >= 0.5 + 0.5,
        // so touching faces count as apart.
        return std::abs(between.dot(axis)) >= reach(half_, a, axis) + reach(half, b, axis);
    };
    for (int i = 0; i < 3; ++i)
        if (apart(a.getColumn(i)) || apart(b.getColumn(i))) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (apart(a.getColumn(i).cross(b.getColumn(j)))) return false;
    return true;
}

bool ExactOverlap::meets_sphere(float radius, const btTransform& pose) const {
    // In the box's own frame its faces line up with the axes, so clamping each coordinate finds
    // the nearest point.
    const btVector3 centre = pose_.invXform(pose.getOrigin());
    btVector3 nearest = centre;
    for (int i = 0; i < 3; ++i) nearest[i] = std::clamp(centre[i], -half_[i], half_[i]);
    // With half sizes of 1 and a centre at (3, 0, 0), the nearest point is (1, 0, 0) and the
    // squared distance 4: radius 2 misses, 2.1 meets. A centre inside the box gives 0.
    return (centre - nearest).length2() < radius * radius;
}

bool ExactOverlap::meets_other(const btCollisionShape& shape, const btTransform& pose) const {
    // GJK works on convex shapes only, and the cast below relies on this check; a concave shape
    // such as a triangle mesh never meets the box.
    if (!shape.isConvex()) return false;
    btBoxShape probe(half_);
    btVoronoiSimplexSolver simplex;
    // GJK alone measures gaps; this solver supplies the depth, as a negative distance, once the
    // shapes overlap deeply.
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector gjk(&probe, static_cast<const btConvexShape*>(&shape), &simplex,
                          &penetration);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = pose_;
    input.m_transformB = pose;
    btPointCollector closest;
    gjk.getClosestPoints(input, closest, nullptr);
    return closest.m_hasResult && closest.m_distance < 0;
}

}  // namespace engine
