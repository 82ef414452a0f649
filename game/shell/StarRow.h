#pragma once
// A row of stars, each child an Image: the first `count` lit, the rest dim.
// The complete panel shows the stars a level earned, a level button the best
// ones stored for it.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

class StarRow : public engine::Behaviour {
    ENGINE_COMPONENT(StarRow, engine::Behaviour)
    static void describe(engine::TypeInfo<StarRow>& t);

  public:
    engine::Color lit{1, 0.82f, 0.2f, 1};
    engine::Color dim{0.3f, 0.32f, 0.38f, 0.8f};

    // Counts outside 0..children are shown as the nearest end.
    void show(int32_t count);
    // How many are lit.
    int32_t shown() const { return shown_; }

  private:
    int32_t shown_ = 0;
};
