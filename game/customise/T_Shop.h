#pragma once
// One item of the shop (a rim design, a body colour or a paint pattern for
// one car): its buy button pays the price from the shop's own balance
// ("TotalScore"), marks the item bought and last bought for that car and
// takes its lock away. A short balance buys nothing and shows the
// not-enough-coins panel for 2 s.
//
// A bought item stays bought: when the shop opens again its lock and buy
// button stay away, so nothing is ever paid for twice. A rim design or a
// pattern bought is also put on the car at once (its "RingWorn" or
// "TextureWorn"); ShopLoadout lets the car wear it again later for free.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/customise/ItemType.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

class T_Shop : public engine::Behaviour {
    ENGINE_COMPONENT(T_Shop, engine::Behaviour)
    static void describe(engine::TypeInfo<T_Shop>& t);

  public:
    static constexpr double kNoCoinsSeconds = 2;
    // The mark of a bought item.
    static constexpr int32_t kBought = 3;

    static inline bool purchaseDone = false;

    engine::Ref<engine::GameObject> BuyBtn;
    engine::Ref<engine::GameObject> donthaveCoins;
    int32_t carID = 0;
    int32_t itemID = 0;
    ItemType itemType = ItemType::Ring;
    std::vector<int32_t> ringPrice;
    std::vector<int32_t> colorPrice;
    std::vector<int32_t> texturePrice;
    std::vector<engine::Ref<engine::GameObject>> ringLocks;
    std::vector<engine::Ref<engine::GameObject>> colorLocks;
    std::vector<engine::Ref<engine::GameObject>> textureLocks;
    // Kept for the scenes that set them; nothing reads them.
    engine::Ref<engine::AudioSource> boxSound;
    std::vector<engine::Ref<engine::Text>> ringPriceTexts;
    std::vector<engine::Ref<engine::Text>> colorPrieText;
    std::vector<engine::Ref<engine::Text>> texturePriceTexts;

    void start() override;

    void ShowWindow(bool show);
    void BuyItem();
    void BackDontHaveCoins();

    // This item is marked bought for its car.
    bool bought() const;

  private:
    // What tells one kind of item from another.
    struct Kind {
        std::vector<int32_t> T_Shop::*prices;
        std::vector<engine::Ref<engine::GameObject>> T_Shop::*locks;
        std::string (*bought_key)(int32_t car, int32_t item);
        std::string (*last_key)(int32_t car);
        std::string (*worn_key)(int32_t car);  // null: worn elsewhere (colours)
        bool notify_before_hiding;
        int32_t color_change;  // stored under "ColorChange"; < 0: nothing stored
    };
    static const Kind& kind_of(ItemType type);

    // The item's price and lock exist; otherwise one error and false.
    bool item_is_listed(const Kind& kind) const;
    void refuse();
    void sell(const Kind& kind, int32_t price);
};
