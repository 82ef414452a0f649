#pragma once
// Shows the shop's own balance ("TotalScore") on a label, kept current: it
// falls with each purchase and rises with level pay and daily rewards.

#include <cstdint>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class ShopBalanceText : public engine::Behaviour {
    ENGINE_COMPONENT(ShopBalanceText, engine::Behaviour)
    static void describe(engine::TypeInfo<ShopBalanceText>& t);

  public:
    engine::Ref<engine::Text> label;

    void update() override;

  private:
    // What the label shows, so it is only set again when the balance moves.
    std::optional<int32_t> shown_;
};
