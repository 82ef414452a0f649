/*
 * Keeps a sphere's radius and builds Bullet's shape from it and the scale passed in. A new radius
 * is stored unscaled, then shape_changed() reports it.
 */
#include "engine/physics/sphere_collider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr float kMinRadius = 0.001f;

}  // namespace

void SphereCollider::describe(TypeInfo<SphereCollider>& t) {
    t.property<float>("radius", &SphereCollider::radius, &SphereCollider::set_radius);
}

void SphereCollider::set_radius(float radius) {
    if (!std::isfinite(radius)) {
        Log::error("SphereCollider on " + name() +
                   ": radius must be a finite number; kept as it was");
        return;
    }
    // Only warns; the sign is dropped below, so -2 is stored as 2.
    if (radius < 0)
        Log::warning("SphereCollider on " + name() + ": a negative radius is taken as positive");
    radius_ = std::abs(radius);
    shape_changed();
}

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(const glm::vec3& scale) const {
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 3, 2) gives
    // 1.5.
    const float grow = std::max({scale.x, scale.y, scale.z});
    // The minimum applies after scaling, so a radius of 0 still yields a 0.001 sphere.
    return std::make_unique<btSphereShape>(std::max(radius_ * grow, kMinRadius));
}

}  // namespace engine
