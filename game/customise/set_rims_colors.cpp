/*
 * Supplies the rims' preference key function and error texts to the CarColorPart base.
 */
#include "game/customise/set_rims_colors.h"

#include "game/shell/PrefKeys.h"

const ColorPartText& set_rims_colors::part() const {
    // Static, so the returned reference outlives the call.
    static constexpr ColorPartText kPart{&PrefKeys::Rims_color,
                                         "Saved Rims_color index is out of bounds for car ",
                                         " Rims Color index is out of bounds."};
    return kPart;
}
