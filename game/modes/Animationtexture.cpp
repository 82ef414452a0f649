/*
 * Adds speed times frame time to a running offset after the frame's updates and applies it to the
 * renderer's material.
 */
#include "game/modes/Animationtexture.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

void Animationtexture::describe(engine::TypeInfo<Animationtexture>& t) {
    t.field("Animationspeed", &Animationtexture::Animationspeed);
    t.field("uvOffset", &Animationtexture::uvOffset);
}

void Animationtexture::late_update() {
    // Advances before the renderer is tested, so time spent hidden counts: at -0.5, two seconds
    // add -1.
    uvOffset += Animationspeed * engine::Time::delta_time();
    auto* renderer = get_component<engine::MeshRenderer>();
    if (!renderer || !renderer->enabled()) return;
    if (engine::Material* material = renderer->material()) material->set_texture_offset(uvOffset);
}
