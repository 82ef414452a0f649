#pragma once
// The shop's paint-pattern trial: the displayed car's body turns white, so a
// pattern shows in its own colours, and takes the pattern. Nothing is stored.

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

class T_Textures : public engine::Behaviour {
    ENGINE_COMPONENT(T_Textures, engine::Behaviour)
    static void describe(engine::TypeInfo<T_Textures>& t);

  public:
    static inline engine::Ref<T_Textures> instance;

    // By item index; an empty entry only turns the body white.
    std::vector<engine::Texture*> texturess;
    engine::Material* mat = nullptr;
    // Kept for the scenes that set it; nothing reads it.
    int32_t CarID = 0;

    void awake() override;

    void SetTexutres(int32_t id);
};
