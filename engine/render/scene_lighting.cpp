/*
 * Chooses the lighting component a world is drawn with and turns its fields into the FrameLighting
 * value a backend reads. active() scans the world's components on each call, so disabling the
 * current one lets the next usable one take over. lighting() returns a copy, which later changes
 * to the component don't touch.
 */
#include "engine/render/scene_lighting.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

void SceneLighting::describe(TypeInfo<SceneLighting>& t) {
    t.field("sun_rotation", &SceneLighting::sun_rotation_);
    t.field("sun_color", &SceneLighting::sun_color_);
    t.field("sun_intensity", &SceneLighting::sun_intensity_);
    t.field("ambient_color", &SceneLighting::ambient_color_);
    t.field("sky_horizon_color", &SceneLighting::sky_horizon_color_);
    t.field("sky_zenith_color", &SceneLighting::sky_zenith_color_);
    t.field("fog_color", &SceneLighting::fog_color_);
    t.field("fog_start", &SceneLighting::fog_start_);
    t.field("fog_end", &SceneLighting::fog_end_);
    t.field("shadow_distance", &SceneLighting::shadow_distance_);
}

const SceneLighting* SceneLighting::active(const World& world) {
    for (Component* c : world.components()) {
        auto* lighting = dynamic_cast<SceneLighting*>(c);
        if (lighting && lighting->is_active_and_enabled()) return lighting;
    }
    return nullptr;
}

void SceneLighting::set_sky(const Color& horizon, const Color& zenith) {
    sky_horizon_color_ = horizon;
    sky_zenith_color_ = zenith;
}

FrameLighting SceneLighting::lighting() const {
    FrameLighting out;
    // Turning the unit +Z vector keeps its length at 1. The default (50, -30, 0) gives y = -sin 50
    // = -0.766, x = -sin 30 * cos 50 = -0.321 and z = cos 30 * cos 50 = 0.557.
    out.sun_direction = quat_from_euler_degrees(sun_rotation_) * glm::vec3(0, 0, 1);
    out.sun_color = sun_color_;
    out.sun_intensity = sun_intensity_;
    out.ambient_color = ambient_color_;
    out.sky_horizon_color = sky_horizon_color_;
    out.sky_zenith_color = sky_zenith_color_;
    out.fog_color = fog_color_;
    out.fog_start = fog_start_;
    out.fog_end = fog_end_;
    out.shadow_distance = shadow_distance_;
    return out;
}

}  // namespace engine
