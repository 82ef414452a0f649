#pragma once
// Whether a box meets the shapes colliders are made of, worked out exactly:
// boxes by their separating axes, spheres by the nearest point of the box,
// compounds part by part; other shapes go to Bullet's GJK. Bullet's own
// tests are only as precise as the other shape is small, and a car's box
// set down 0.3 m over a ground box of a kilometre must not meet it. Shapes
// that only touch do not meet.

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include <functional>

namespace engine {

class ExactOverlap : public btBroadphaseAabbCallback {
  public:
    // Objects whose group is outside `mask`, or whose own mask leaves out
    // `group`, are not seen; nor those `skip` is true for.
    ExactOverlap(const btVector3& half, const btTransform& pose, int group, int mask,
                 std::function<bool(const btCollisionObject&)> skip);

    bool process(const btBroadphaseProxy* proxy) override;

    bool met = false;

  private:
    bool meets(const btCollisionShape& shape, const btTransform& pose) const;
    bool meets_box(const btVector3& half, const btTransform& pose) const;
    bool meets_sphere(float radius, const btTransform& pose) const;
    bool meets_other(const btCollisionShape& shape, const btTransform& pose) const;

    btVector3 half_;
    btTransform pose_;
    int group_;
    int mask_;
    std::function<bool(const btCollisionObject&)> skip_;
};

}  // namespace engine
