/*
 * Steps currentIndex through a list and shows the matching object of duplicateThings, hiding the
 * others. The stepping wraps by the length of originalThings, while UpdateDisplay() checks the
 * index against duplicateThings, so an index past that list leaves everything hidden.
 */
#include "game/customise/AlphabetManager6.h"

#include "engine/core/game_object.h"

void AlphabetManager6::describe(engine::TypeInfo<AlphabetManager6>& t) {
    t.field("originalThings", &AlphabetManager6::originalThings);
    t.field("duplicateThings", &AlphabetManager6::duplicateThings);
    t.field("currentIndex", &AlphabetManager6::currentIndex);
    t.op("NextThing", &AlphabetManager6::NextThing);
    t.op("PreviousThing", &AlphabetManager6::PreviousThing);
    t.op("UpdateDisplay", &AlphabetManager6::UpdateDisplay);
}

void AlphabetManager6::awake() {
    UpdateDisplay();
}

void AlphabetManager6::NextThing() {
    ++currentIndex;
    if (currentIndex >= static_cast<int32_t>(originalThings.size())) currentIndex = 0;
    UpdateDisplay();
}

void AlphabetManager6::PreviousThing() {
    --currentIndex;
    // With 5 originals, stepping back from 0 gives 4. With none it gives -1, which UpdateDisplay()
    // rejects.
    if (currentIndex < 0) currentIndex = static_cast<int32_t>(originalThings.size()) - 1;
    UpdateDisplay();
}

void AlphabetManager6::UpdateDisplay() {
    // Hiding all of them first means the previously shown index need not be remembered.
    for (const auto& thing : duplicateThings) engine::set_active(thing, false);
    if (currentIndex >= 0 && static_cast<size_t>(currentIndex) < duplicateThings.size())
        engine::set_active(duplicateThings[static_cast<size_t>(currentIndex)], true);
}
