#pragma once
// The sun, the ambient light, the sky and the fog of a scene. The window
// draws with the first enabled one on an object active in the hierarchy; a
// scene without one gets FrameLighting's defaults, which are also these
// fields' defaults.

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/render/render_backend.h"

namespace engine {

class World;

class SceneLighting : public Behaviour {
    ENGINE_COMPONENT(SceneLighting, Behaviour)
    static void describe(TypeInfo<SceneLighting>& t);

    // In creation order; nullptr when none is usable.
    static const SceneLighting* active(const World& world);

    // The way the sunlight travels, as Euler degrees like a transform's
    // rotation: x pitches it down, y turns it.
    void set_sun_rotation(const glm::vec3& degrees) { sun_rotation_ = degrees; }
    void set_sky(const Color& horizon, const Color& zenith);
    void set_shadow_distance(float metres) { shadow_distance_ = metres; }

    // What the backend draws with, the sun as a direction.
    FrameLighting lighting() const;

  private:
    glm::vec3 sun_rotation_{50, -30, 0};
    Color sun_color_ = FrameLighting{}.sun_color;
    float sun_intensity_ = FrameLighting{}.sun_intensity;
    Color ambient_color_ = FrameLighting{}.ambient_color;
    Color sky_horizon_color_ = FrameLighting{}.sky_horizon_color;
    Color sky_zenith_color_ = FrameLighting{}.sky_zenith_color;
    Color fog_color_ = FrameLighting{}.fog_color;
    float fog_start_ = FrameLighting{}.fog_start;
    float fog_end_ = FrameLighting{}.fog_end;
    float shadow_distance_ = FrameLighting{}.shadow_distance;
};

}  // namespace engine
