#pragma once
// What each car wears of what the shop sold it, shown on the car in every
// scene: a rim design and a paint pattern. A car may wear any item bought for
// it, or its own look (rim design 0, the plain paint without a pattern), and
// change between them at will for free; the choice is kept per car under its
// "RingWorn" and "TextureWorn". A save from before the choice was kept wears
// the item bought last (under "RingID" and "TextureID", when marked bought).
// The garage's colours tint them.
//
// The Wear operations are the shop's: they dress the shop's current car
// ("CarID"), and only in what it may wear; an item not bought was a trial.

#include <cstdint>
#include <string>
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
    // Every car's own rim design, worn without a purchase.
    static constexpr int32_t kOwnRim = 0;
    // The pattern a car wears with its own plain paint: none.
    static constexpr int32_t kPlainPaint = -1;

    // Per car, in the showroom's order.
    std::vector<engine::Material*> bodies;
    std::vector<engine::Material*> rims;
    // By item index, as the shop sells them.
    std::vector<engine::Texture*> patterns;
    std::vector<engine::Texture*> rim_designs;

    void start() override;

    // Puts what every car wears on its materials (after a purchase too).
    void ApplyPurchases();
    // The shop's current car wears rim design `id`, pattern `id` or its
    // plain paint from now on, when it may.
    void WearRing(int32_t id);
    void WearPattern(int32_t id);
    void WearPlainPaint();

  private:
    // What tells the rims from the paint.
    struct Look {
        std::string (*worn_key)(int32_t car);
        std::string (*last_key)(int32_t car);
        std::string (*bought_key)(int32_t car, int32_t item);
        int32_t own;
        const char* what;
    };
    static const Look kRims;
    static const Look kPaint;

    // The car may wear the item: its own look, or bought for it.
    static bool wearable(const Look& look, int32_t car, int32_t item);
    // What `car` wears of that look.
    int32_t worn(const Look& look, int32_t car) const;
    void wear(const Look& look, int32_t item, const char* operation);
    // Puts item `item` of `textures` on car `car`'s material; a negative one
    // is no texture at all.
    void dress(const std::vector<engine::Material*>& materials,
               const std::vector<engine::Texture*>& textures, size_t car, int32_t item,
               const char* what) const;
    // "ShopLoadout[.operation] on <path>: ", the start of its messages.
    std::string where(const char* operation = nullptr) const;
};
