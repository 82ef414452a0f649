#pragma once
// Rim colour buttons of the shop: the choice is stored under the shop's
// current car ("RimColor" + "CarID") and tints the rim material that the
// player car's RimsColorLoader names.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

class RimsColor : public engine::Behaviour {
    ENGINE_COMPONENT(RimsColor, engine::Behaviour)
    static void describe(engine::TypeInfo<RimsColor>& t);

  public:
    static constexpr const char* kPlayerTag = "Player";

    std::vector<engine::Color> Colors;

    void SetColor(int32_t id);

  private:
    void report(const std::string& what) const;
};
