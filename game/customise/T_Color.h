#pragma once
// The shop's colour trial: the displayed car's body takes a palette colour at
// once, over the plain texture. Nothing is stored; a trial lasts as long as
// the material keeps it.

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"

namespace engine {
class Material;
}

class T_Color : public engine::Behaviour {
    ENGINE_COMPONENT(T_Color, engine::Behaviour)
    static void describe(engine::TypeInfo<T_Color>& t);

  public:
    // The texture resource that shows a colour plain.
    static constexpr const char* kPlainTexture = "NewTexture";

    static inline engine::Ref<T_Color> instance;

    std::vector<engine::Color> colors;
    engine::Material* mat = nullptr;
    engine::Material* myMat = nullptr;
    // Kept for the scenes that set them; nothing reads them.
    engine::Color defualtColor{1, 1, 1, 1};
    int32_t CarID = 0;

    void awake() override;

    void SetColorr(int32_t id);
    void SetWhiteColor();
};
