#pragma once

#include "engine/core/component.h"

namespace engine {

// A component that can be switched off: no update and no trigger callbacks
// while disabled. Scheduled runs and routines go on.
class Behaviour : public Component {
    ENGINE_COMPONENT(Behaviour, Component)
    static void describe(TypeInfo<Behaviour>& t);

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
};

}  // namespace engine
