#pragma once
// A rim button of the shop: shows its design on the scene's displayed car.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class T_Rings;
class T_Shop;

class T_RingSelection : public engine::Behaviour {
    ENGINE_COMPONENT(T_RingSelection, engine::Behaviour)
    static void describe(engine::TypeInfo<T_RingSelection>& t);

  public:
    engine::Ref<T_Rings> rings;

    // Hides every design, then shows design `id` (none for an id outside them).
    void SelectRing(int32_t id);
    void UpdateLocks();

  private:
    // The scene's displayed car's rims, kept in `rings`; null with an error.
    T_Rings* find_rings();

    engine::Ref<T_Shop> tShop;
};
