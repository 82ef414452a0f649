#pragma once
// Steps through alternative plate objects on the garage screen, showing one
// at a time; the choice is not kept (each new one starts at choice 0).

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class AlphabetManager6 : public engine::Behaviour {
    ENGINE_COMPONENT(AlphabetManager6, engine::Behaviour)
    static void describe(engine::TypeInfo<AlphabetManager6>& t);

  public:
    // Only its length counts: the number of choices.
    std::vector<engine::Ref<engine::GameObject>> originalThings;
    // Choice i shows entry i.
    std::vector<engine::Ref<engine::GameObject>> duplicateThings;

    void awake() override;

    void NextThing();
    void PreviousThing();
    void UpdateDisplay();

  private:
    int32_t currentIndex = 0;
};
