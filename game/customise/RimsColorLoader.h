#pragma once
// Marks the rim material of the car it sits on (or under), for RimsColor.

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {
class Material;
}

class RimsColorLoader : public engine::Behaviour {
    ENGINE_COMPONENT(RimsColorLoader, engine::Behaviour)
    static void describe(engine::TypeInfo<RimsColorLoader>& t);

  public:
    engine::Material* mat = nullptr;
    // Kept for the scenes that set them; nothing reads them.
    int32_t colorindex = 0;
    std::vector<engine::Color> Colors;
    int32_t CarID = 0;
};
