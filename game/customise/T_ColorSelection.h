#pragma once
// A colour button of the shop: passes its item index to the scene's T_Color.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class T_Color;
class T_Shop;

class T_ColorSelection : public engine::Behaviour {
    ENGINE_COMPONENT(T_ColorSelection, engine::Behaviour)
    static void describe(engine::TypeInfo<T_ColorSelection>& t);

  public:
    static inline engine::Ref<T_ColorSelection> instance;

    engine::Ref<T_Color> t_color;
    int32_t myId = 0;

    void awake() override;

    void SelectColor(int32_t id);

  private:
    engine::Ref<T_Shop> tShop;
};
