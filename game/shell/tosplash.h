#pragma once
// A start-up scene's way on to the splash: 3 s after the scene starts, at
// normal speed whatever the scene before left the time scale at, it loads
// "Splash".

#include "engine/core/behaviour.h"

class tosplash : public engine::Behaviour {
    ENGINE_COMPONENT(tosplash, engine::Behaviour)
    static void describe(engine::TypeInfo<tosplash>& t);

  public:
    static constexpr double kSplashDelay = 3;
    static constexpr const char* kSplashScene = "Splash";

    void start() override;
    void tsp();
};
