#pragma once
// The fourteen rim designs of the shop's displayed car: design k is the
// objects of Ring_k (its rims on every wheel), and one design shows at a time.
// Design 0 shows when the shop opens.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class T_Rings : public engine::Behaviour {
    ENGINE_COMPONENT(T_Rings, engine::Behaviour)
    static void describe(engine::TypeInfo<T_Rings>& t);

  public:
    static constexpr int32_t kDesigns = 14;
    using RimSet = std::vector<engine::Ref<engine::GameObject>>;

    static inline engine::Ref<T_Rings> instance;

    RimSet Ring_0, Ring_1, Ring_2, Ring_3, Ring_4, Ring_5, Ring_6;
    RimSet Ring_7, Ring_8, Ring_9, Ring_10, Ring_11, Ring_12, Ring_13;
    // Kept for the scenes that set it; nothing reads it.
    int32_t carID = 0;

    void awake() override;
    void start() override;

    // Shows (on) or hides every rim of design `id`; other ids do nothing.
    void SetRing(int32_t id, bool on);
    // Hides every design.
    void BackBtn();

  private:
    static const std::array<RimSet T_Rings::*, kDesigns> kSets;
};
