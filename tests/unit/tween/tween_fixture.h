#pragma once
// A scene built the way content builds one: objects and tweens are set up
// first, then the scene goes live (awake, on_enable) and the world is ticked
// at a fixed 1/50 s.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "packages/tween/tween.h"

namespace tweentest {

inline constexpr double kStep = 1.0 / 50;

struct TweenScene {
    engine::World world;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("Tweens");

    // An object of the scene; made before go_live, like the objects of a content file.
    engine::GameObject* object(const std::string& name, engine::GameObject* parent = nullptr) {
        return scene->create_object(name, parent);
    }
    // A linear one-second tween of the object's own scale from 0 to 1.
    tween::Tween* scale_tween(engine::GameObject* object) {
        auto* t = object->add_component<tween::Tween>();
        t->property = tween::TweenProperty::Scale;
        t->from = glm::vec3(0);
        t->to = glm::vec3(1);
        t->duration = 1;
        t->ease = tween::Ease::Linear;
        return t;
    }
    void go_live() { world.activate_scene(std::move(scene)); }
    void run(double seconds) {
        for (long i = std::lround(seconds / kStep); i > 0; --i) world.tick(kStep);
    }
};

}  // namespace tweentest
