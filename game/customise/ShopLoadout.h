#pragma once
// What the shop sold each car, shown on the car in every scene: the paint
// pattern and the rim design bought last for it (under the car's "TextureID"
// and "RingID", when the item is marked bought). The garage's colours tint
// them. A car with nothing bought keeps its materials' own textures.

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

class ShopLoadout : public engine::Behaviour {
    ENGINE_COMPONENT(ShopLoadout, engine::Behaviour)
    static void describe(engine::TypeInfo<ShopLoadout>& t);

  public:
    // Per car, in the showroom's order.
    std::vector<engine::Material*> bodies;
    std::vector<engine::Material*> rims;
    // By item index, as the shop sells them.
    std::vector<engine::Texture*> patterns;
    std::vector<engine::Texture*> rim_designs;

    void start() override;

    // Puts every car's purchases on its materials (after a purchase too).
    void ApplyPurchases();

  private:
    // The item last bought for `car` under those keys, or -1.
    static int32_t bought_item(int32_t car, std::string (*last_key)(int32_t),
                               std::string (*bought_key)(int32_t, int32_t));
    void dress(const std::vector<engine::Material*>& materials,
               const std::vector<engine::Texture*>& textures, size_t car, int32_t item,
               const char* what) const;
};
