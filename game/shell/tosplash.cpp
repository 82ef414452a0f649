/*
 * The start method restores normal time, then schedules tsp by name, which loads the splash scene.
 */
#include "game/shell/tosplash.h"

#include "engine/core/time.h"
#include "engine/core/world.h"

void tosplash::describe(engine::TypeInfo<tosplash>& t) {
    t.op("tsp", &tosplash::tsp);
}

void tosplash::start() {
    engine::Time::set_time_scale(1);
    schedule("tsp", kSplashDelay);
}

void tosplash::tsp() {
    engine::World::current().scenes().load_scene(kSplashScene);
}
