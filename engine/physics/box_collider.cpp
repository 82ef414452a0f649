/*
 * Keeps a box's edge lengths and builds a Bullet box from them. set_size() turns away non-finite
 * sizes and drops signs, so make_shape() starts from finite lengths of zero or more.
 */
#include "engine/physics/box_collider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"

namespace engine {

namespace {

// Bullet keeps a margin inside a box; a flat or tiny box gets a smaller one.
constexpr float kDefaultMargin = 0.04f;
constexpr float kMinHalfExtent = 0.001f;

}  // namespace

void BoxCollider::describe(TypeInfo<BoxCollider>& t) {
    t.property<glm::vec3>("size", &BoxCollider::size, &BoxCollider::set_size);
}

void BoxCollider::set_size(const glm::vec3& size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) {
        Log::error("BoxCollider on " + name() + ": size must be a finite vector; kept as it was");
        return;
    }
    if (size.x < 0 || size.y < 0 || size.z < 0)
        Log::warning("BoxCollider on " + name() + ": a negative size is taken as positive");
    size_ = glm::abs(size);
    shape_changed();
}

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const glm::vec3& scale) const {
    // Bullet takes half extents: size (2, 0, 4) at scale 1 gives (1, 0.001, 2), and the margin
    // below becomes min(0.04, 0.0005) = 0.0005. A box of edge 1 keeps 0.04.
    const glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(to_bt(half));
    box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace engine
