/*
 * Supplies the windows' key function and messages to CarColorPart, from a static that outlives the
 * returned reference.
 */
#include "game/customise/Set_Windows_Color_set.h"

#include "game/shell/PrefKeys.h"

const ColorPartText& Set_Windows_Color_set::part() const {
    static constexpr ColorPartText kPart{&PrefKeys::Windows_color,
                                         "Saved Windows_color index is out of bounds for car ",
                                         " Windows Color index is out of bounds."};
    return kPart;
}
