#pragma once
// The floating arrow that shows the player the way through a level: it hangs
// beside the player's car and points at the next checkpoint still to pass,
// then at the parking zone. A checkpoint is passed once its zone is
// deactivated; those before the last one passed were skipped, and the arrow
// never turns back to them. It sits on the arrow's own object and moves it;
// the mesh renderers of that object and its children are hidden while there
// is no car or nothing left to point at (the object itself stays active, so
// the guide keeps updating).

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class RouteGuide : public engine::Behaviour {
    ENGINE_COMPONENT(RouteGuide, engine::Behaviour)
    static void describe(engine::TypeInfo<RouteGuide>& t);

  public:
    // The level roots, as the mode manager lists them: the first one active
    // in the hierarchy is the level being played.
    std::vector<engine::Ref<engine::GameObject>> levels;
    // Where the arrow floats in the car's frame (x right, y up, z forward),
    // turned by the car's heading only, so it does not tilt with the body.
    glm::vec3 offset{0, 2.4f, 4.5f};
    // How quickly the arrow swings to a new heading, per second (exponential
    // smoothing); 0 turns it at once.
    float turn_rate = 8;

    void late_update() override;

    // What the arrow points at: in the level being played, the first active
    // checkpoint in depth-first child order after the last one passed, else
    // the first active parking zone; nullptr when there is none.
    engine::GameObject* target() const;

  private:
    engine::GameObject* active_level() const;
    void place(const engine::Transform& car, const glm::vec3& goal);
    void turn_towards(const glm::vec3& direction);
    void show(bool visible);

    float yaw_ = 0;  // radians about the vertical, 0 facing +z
    // Shown last frame: an arrow that appears faces its target at once
    // instead of swinging in from wherever it was left.
    bool shown_ = false;
    bool visibility_set_ = false;  // the renderers were set once at least
};
