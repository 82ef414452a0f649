#pragma once
// A ray test worked out exactly against the shapes colliders are made of
// (boxes, spheres, compounds of them); other shapes go to Bullet's own test.
// Bullet's cast against a box is only as precise as the box is small (a third
// of a metre on a 1 km ground box, enough to shake a car on its wheels) and
// its exact cast misses some rays altogether. A ray that starts inside a
// shape does not hit that shape.

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

namespace engine {

class ExactRay : public btBroadphaseRayCallback {
  public:
    // Objects whose group is outside `mask`, or whose own mask leaves out
    // `group`, are not seen; nor is `ignore`.
    ExactRay(const btVector3& from, const btVector3& to, int group, int mask,
             const btCollisionObject* ignore);

    bool process(const btBroadphaseProxy* proxy) override;

    bool has_hit() const { return object != nullptr; }
    // Of the nearest hit: share of the way from `from` to `to`, surface
    // normal, the object and the part of a compound (-1 when not one).
    float fraction = 1;
    btVector3 normal{0, 0, 0};
    const btCollisionObject* object = nullptr;
    int child = -1;

  private:
    void test(const btCollisionShape& shape, const btTransform& pose,
              const btCollisionObject& owner, int part);
    void test_box(const btVector3& half, const btTransform& pose, const btCollisionObject& owner,
                  int part);
    void test_sphere(float radius, const btTransform& pose, const btCollisionObject& owner,
                     int part);
    void test_other(const btCollisionShape& shape, const btTransform& pose,
                    const btCollisionObject& owner, int part);
    void keep(float at, const btVector3& surface_normal, const btCollisionObject& owner, int part);

    btVector3 from_;
    btVector3 to_;
    int group_;
    int mask_;
    const btCollisionObject* ignore_;
};

}  // namespace engine
