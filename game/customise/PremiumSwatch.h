#pragma once
// A garage colour button for a colour sold in the shop: usable for the car on
// show once the shop has sold that colour for it, locked before. Its colour
// is one of the body palette's, past the free ones.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class PremiumSwatch : public engine::Behaviour {
    ENGINE_COMPONENT(PremiumSwatch, engine::Behaviour)
    static void describe(engine::TypeInfo<PremiumSwatch>& t);

  public:
    // The colour's item index in the shop.
    int32_t item = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> lock;

    void update() override;

    // The shop sold colour `item` for the car on show.
    bool unlocked() const;
};
