#pragma once
// A companion of the display selector: when it starts it sets the selector's
// index from "Ind" (which nothing writes, so 0), and every frame it has the
// selector redraw its lists. The selector reads "logos" again every frame,
// so the "Ind" value lasts a frame at most. Its seven lists are unused.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class ABC;

namespace engine {
class GameObject;
}

class abc2 : public engine::Behaviour {
    ENGINE_COMPONENT(abc2, engine::Behaviour)
    static void describe(engine::TypeInfo<abc2>& t);

  public:
    std::vector<engine::Ref<engine::GameObject>> Show1;
    std::vector<engine::Ref<engine::GameObject>> Show2;
    std::vector<engine::Ref<engine::GameObject>> Show3;
    std::vector<engine::Ref<engine::GameObject>> Show4;
    std::vector<engine::Ref<engine::GameObject>> Show5;
    std::vector<engine::Ref<engine::GameObject>> Show6;
    std::vector<engine::Ref<engine::GameObject>> Show7;

    void start() override;
    void update() override;

  private:
    // The selector's instance, or null with an error the first time.
    ABC* selector(const char* operation);

    // A scene without a selector is content to fix, not a fault to repeat
    // every frame.
    bool reported_missing_ = false;
};
