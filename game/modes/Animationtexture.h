#pragma once
// Scrolls the texture of its object's first material (its own copy, so
// others sharing the material stay still), by game time.

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"

class Animationtexture : public engine::Behaviour {
    ENGINE_COMPONENT(Animationtexture, engine::Behaviour)
    static void describe(engine::TypeInfo<Animationtexture>& t);

  public:
    // Texture coordinates a second.
    glm::vec2 Animationspeed{-0.5f, 0};

    void late_update() override;

  private:
    // Never wrapped: a hidden renderer shows the whole jump when shown again.
    glm::vec2 uvOffset{0, 0};
};
