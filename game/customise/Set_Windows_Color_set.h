#pragma once
// The colour of the cars' windows, chosen in the garage.

#include "game/customise/CarColorPart.h"

class Set_Windows_Color_set : public CarColorPart {
    ENGINE_COMPONENT(Set_Windows_Color_set, CarColorPart)

  public:
    const ColorPartText& part() const override;
};
