#pragma once
// A sphere collider; the radius grows with the largest axis of the object's scale.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)
    static void describe(TypeInfo<SphereCollider>& t);

    float radius() const { return radius_; }
    void set_radius(float radius);

    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
