#pragma once
// The shop's own car stand: shows one car at a time (the one stored under
// "CarID"), its price or "Owned", and sells it from the shop's balance
// ("TotalScore"). Car 0 is owned from the first start; an owned car is marked
// 3 under "Car" and its index. The customisation button shows for an owned
// car only, from the first showing on. A stored car the stand does not have
// (an old or damaged save) is replaced by car 0, with a warning.

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class VehicleSelect : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleSelect, engine::Behaviour)
    static void describe(engine::TypeInfo<VehicleSelect>& t);

  public:
    static constexpr double kNoCoinsSeconds = 2;
    static constexpr int32_t kOwned = 3;
    static constexpr const char* kOwnedText = "Owned";

    std::vector<engine::Ref<engine::GameObject>> vehicles;
    std::vector<int32_t> Values;
    engine::Ref<engine::GameObject> Lock;
    engine::Ref<engine::GameObject> Buy;
    int32_t ID = 0;
    engine::Ref<engine::Text> vehiclePriceText;
    engine::Ref<engine::GameObject> dontHaveCoins;
    engine::Ref<engine::GameObject> customizationBtn;
    // Kept for the scenes that set it; nothing reads it.
    engine::Ref<engine::GameObject> point;

    void start() override;

    void SelectCar(int32_t id);
    void BuyCar();
    void BackDontHaveCoins();

  private:
    // `id` names a car and its price; otherwise one error and false.
    bool is_listed(int32_t id) const;
    // The same, without the error.
    bool listed(int32_t id) const;
    // The cars with a price.
    int32_t count() const;
    bool owned() const;
    // Only the car on display shows.
    void show_car();
    void show_price();
    void show_owned();
    void show_for_sale();
};
