#pragma once
// The colour of the cars' rims, chosen in the garage.

#include "game/customise/CarColorPart.h"

class set_rims_colors : public CarColorPart {
    ENGINE_COMPONENT(set_rims_colors, CarColorPart)

  public:
    const ColorPartText& part() const override;
};
