/*
 * Asks class_of for the collider and body classes and drops the results, as the asking alone
 * registers them.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void register_physics_types() {
    class_of<Collider>();
    class_of<BoxCollider>();
    class_of<SphereCollider>();
    class_of<RigidBody>();
}

}  // namespace engine
