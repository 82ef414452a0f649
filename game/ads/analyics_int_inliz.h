#pragma once
// Starts analytics when its scene starts and, once the service says its
// dependencies are there, sends the game's one event, "Game_Started".

#include "engine/core/behaviour.h"

class analyics_int_inliz : public engine::Behaviour {
    ENGINE_COMPONENT(analyics_int_inliz, engine::Behaviour)

    static constexpr const char* kGameStarted = "Game_Started";

    void start() override;
};
