#pragma once
// One colour of every car (body, rims or windows), chosen from a palette on
// the garage screen. The choice is stored per car under the part's key and
// lives only in the store; at the start of every scene that holds the
// component each car's material takes its stored colour again, so the car
// shows it wherever its model is drawn. A car with no stored choice shows its
// factory colour (colour 0 when the scene gives none), so on a fresh install
// each car wears its own paint rather than all the same. The three parts
// differ only in their key and their messages (Set_Color, set_rims_colors,
// Set_Windows_Color_set).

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
    // Car i's palette index while nothing is stored for it; a car past the
    // end of the list takes colour 0.
    std::vector<int32_t> factory;

    void start() override;

    // A colour button: paints the current car and stores the choice.
    void Set_Color_(int32_t colorIndex);

    virtual const ColorPartText& part() const = 0;

  private:
    void InitializeColors();
    std::string key_for(size_t car) const;
    bool in_palette(int32_t index) const;
    // The factory colour of `car`; 0, with an error, when the scene's is not
    // in the palette.
    int32_t factory_color(size_t car) const;
    // Car `car`'s material takes palette colour `index`; a car without a
    // material is reported.
    void paint(size_t car, int32_t index) const;
};
