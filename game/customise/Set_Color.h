#pragma once
// The colour of the cars' body, chosen in the garage.

#include "game/customise/CarColorPart.h"

class Set_Color : public CarColorPart {
    ENGINE_COMPONENT(Set_Color, CarColorPart)

  public:
    const ColorPartText& part() const override;
};
