#pragma once
// A box collider: `size` is the full edge length on each axis, in the
// object's own space (scaled with the object).

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
    static void describe(TypeInfo<BoxCollider>& t);

    const glm::vec3& size() const { return size_; }
    void set_size(const glm::vec3& size);

    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;

  private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
