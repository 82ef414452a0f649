/*
 * Polls the store each frame for whether the current car owns this colour, and matches the button
 * and the lock to the answer.
 */
#include "game/customise/PremiumSwatch.h"

#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/ui/button.h"
#include "game/customise/T_Shop.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"

void PremiumSwatch::describe(engine::TypeInfo<PremiumSwatch>& t) {
    t.field("item", &PremiumSwatch::item);
    t.field("button", &PremiumSwatch::button);
    t.field("lock", &PremiumSwatch::lock);
}

// Every frame: the car on show changes under the garage's feet.
void PremiumSwatch::update() {
    const bool open = unlocked();
    // Set only on a change, so a settled swatch costs just the comparisons.
    if (button && button->interactable() != open) button->set_interactable(open);
    // The lock shows exactly when the colour is not open, so equal values mean it is in the wrong
    // state.
    if (lock && lock->active_self() == open) lock->set_active(!open);
}

bool PremiumSwatch::unlocked() const {
    return engine::Prefs::current().get_int(PrefKeys::MyColor(
               PlayerSelectionController::currentPlayer, item)) == T_Shop::kBought;
}
