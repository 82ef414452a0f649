#pragma once
// A paint-pattern button of the shop: passes its item index to the scene's
// T_Textures.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class T_Textures;

class T_TextureSelection : public engine::Behaviour {
    ENGINE_COMPONENT(T_TextureSelection, engine::Behaviour)
    static void describe(engine::TypeInfo<T_TextureSelection>& t);

  public:
    static inline engine::Ref<T_TextureSelection> instance;

    engine::Ref<T_Textures> texturess;

    void awake() override;

    void SelectTexture(int32_t id);
};
