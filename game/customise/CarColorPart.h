#pragma once
// One colour of every car (body, rims or windows), chosen from a palette on
// the garage screen. The choice is stored per car under the part's key and
// lives only in the store; at the start of every scene that holds the
// component each car's material takes its stored colour again, so the car
// shows it wherever its model is drawn. The three parts differ only in their
// key and their messages (Set_Color, set_rims_colors, Set_Windows_Color_set).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {
class Material;
}

// What tells one coloured part of the cars from another.
struct ColorPartText {
    std::string (*key)(int32_t car);  // the stored choice of a car
    const char* bad_saved;            // followed by the car index
    const char* bad_argument;         // a palette index outside the palette
};

class CarColorPart : public engine::Behaviour {
    ENGINE_COMPONENT(CarColorPart, engine::Behaviour)
    static void describe(engine::TypeInfo<CarColorPart>& t);

  public:
    static constexpr const char* kBadCurrentPlayer = "Current player index is out of bounds.";

    std::vector<engine::Color> Colors;
    // Car i's material of this part, in the showroom's car order.
    std::vector<engine::Material*> Met;

    void start() override;

    // A colour button: paints the current car and stores the choice.
    void Set_Color_(int32_t colorIndex);

    virtual const ColorPartText& part() const = 0;

  private:
    void InitializeColors();
    std::string key_for(size_t car) const;
    bool in_palette(int32_t index) const;
    // Car `car`'s material takes palette colour `index`; a car without a
    // material is reported.
    void paint(size_t car, int32_t index) const;
};
