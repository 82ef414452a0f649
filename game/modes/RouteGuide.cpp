#include "game/modes/RouteGuide.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/modes/ZoneTags.h"
#include "packages/vehicle/vehicle_controller.h"

namespace {

constexpr float kGuideFullTurn = 2 * std::numbers::pi_v<float>;
// Closer than this horizontally (squared metres), the arrow is over its
// target and has no direction to take: it keeps the one it had.
constexpr float kOverTargetSquared = 1e-6f;

struct RouteZones {
    // Every checkpoint of the level in depth-first child order, passed ones
    // (deactivated) included.
    std::vector<engine::GameObject*> checkpoints;
    engine::GameObject* park = nullptr;
};

// Depth first over the objects in play; a checkpoint counts whether it is
// still up or passed, anything else only while it is active.
void find_route_zones(const engine::GameObject& parent, RouteZones& found) {
    for (engine::GameObject* child : parent.children()) {
        if (!child->alive()) continue;
        if (child->tag() == zone_tags::kCheckpoint) {
            found.checkpoints.push_back(child);
            continue;
        }
        if (!child->active_self()) continue;
        if (!found.park && child->tag() == zone_tags::kPark) found.park = child;
        find_route_zones(*child, found);
    }
}

// The first checkpoint still up after the last one passed: those left
// behind by a short cut are skipped.
engine::GameObject* next_checkpoint(const std::vector<engine::GameObject*>& checkpoints) {
    auto passed = std::find_if(checkpoints.rbegin(), checkpoints.rend(),
                               [](const engine::GameObject* c) { return !c->active_self(); });
    auto from = passed == checkpoints.rend() ? checkpoints.begin() : passed.base();
    auto next = std::find_if(from, checkpoints.end(),
                             [](const engine::GameObject* c) { return c->active_self(); });
    return next == checkpoints.end() ? nullptr : *next;
}

void enable_route_renderers(const engine::GameObject& object, bool on) {
    for (const auto& c : object.components())
        if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(c.get()); renderer && c->alive())
            renderer->set_enabled(on);
    for (engine::GameObject* child : object.children())
        if (child->alive()) enable_route_renderers(*child, on);
}

glm::quat guide_yaw_rotation(float yaw) {
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0));
}

// The yaw that turns +z towards the direction, seen from above.
float guide_yaw_of(const glm::vec3& direction) {
    return std::atan2(direction.x, direction.z);
}

}  // namespace

void RouteGuide::describe(engine::TypeInfo<RouteGuide>& t) {
    t.field("levels", &RouteGuide::levels);
    t.field("offset", &RouteGuide::offset);
    t.field("turn_rate", &RouteGuide::turn_rate);
}

void RouteGuide::late_update() {
    vehicle::VehicleController* car = vehicle::VehicleController::active_player();
    engine::GameObject* goal = car ? target() : nullptr;
    if (goal) place(car->game_object().transform(), goal->transform().position());
    show(goal != nullptr);
}

engine::GameObject* RouteGuide::target() const {
    engine::GameObject* level = active_level();
    if (!level) return nullptr;
    RouteZones found;
    find_route_zones(*level, found);
    engine::GameObject* checkpoint = next_checkpoint(found.checkpoints);
    return checkpoint ? checkpoint : found.park;
}

engine::GameObject* RouteGuide::active_level() const {
    for (const auto& level : levels)
        if (engine::GameObject* root = level.get(); root && root->active_in_hierarchy())
            return root;
    return nullptr;
}

void RouteGuide::place(const engine::Transform& car, const glm::vec3& goal) {
    const glm::vec3 at = car.position() + guide_yaw_rotation(guide_yaw_of(car.forward())) * offset;
    turn_towards(goal - at);
    engine::Transform& arrow = game_object().transform();
    arrow.set_position(at);
    arrow.set_rotation(guide_yaw_rotation(yaw_));
}

void RouteGuide::turn_towards(const glm::vec3& direction) {
    if (direction.x * direction.x + direction.z * direction.z < kOverTargetSquared) return;
    // A rate that is not positive (or not a number) turns at once rather than
    // swinging away without end.
    const bool at_once = !shown_ || !(turn_rate > 0);
    const float share = at_once ? 1 : 1 - std::exp(-turn_rate * engine::Time::delta_time());
    const float swing = std::remainder(guide_yaw_of(direction) - yaw_, kGuideFullTurn);
    yaw_ = std::remainder(yaw_ + swing * share, kGuideFullTurn);
}

void RouteGuide::show(bool visible) {
    // The renderers are walked only when the arrow appears or goes.
    if (visibility_set_ && visible == shown_) return;
    enable_route_renderers(game_object(), visible);
    shown_ = visible;
    visibility_set_ = true;
}
