/*
 * Polls the stored balance each frame and rewrites the label only when the number differs.
 */
#include "game/customise/ShopBalanceText.h"

#include <string>

#include "engine/core/prefs.h"
#include "engine/ui/text.h"
#include "game/shell/PrefKeys.h"

void ShopBalanceText::describe(engine::TypeInfo<ShopBalanceText>& t) {
    t.field("label", &ShopBalanceText::label);
}

void ShopBalanceText::update() {
    const int32_t balance = engine::Prefs::current().get_int(PrefKeys::TotalScore);
    // An empty shown_ equals no number, so even a balance of 0 is written the first time.
    if (!label || shown_ == balance) return;
    label->set_text(std::to_string(balance));
    shown_ = balance;
}
