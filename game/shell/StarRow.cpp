/*
 * Recolours the whole row on each call, so a smaller count also dims stars lit earlier.
 */
#include "game/shell/StarRow.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

void StarRow::describe(engine::TypeInfo<StarRow>& t) {
    t.field("lit", &StarRow::lit);
    t.field("dim", &StarRow::dim);
    t.read_only<int32_t>("shown", &StarRow::shown);
}

void StarRow::show(int32_t count) {
    const int32_t stars = static_cast<int32_t>(game_object().child_count());
    // With three children, 5 becomes 3 and -1 becomes 0.
    shown_ = std::clamp(count, 0, stars);
    // A child without an Image is skipped but still uses up its place in the count.
    for (int32_t n = 0; n < stars; ++n)
        if (auto* image =
                game_object().child(static_cast<size_t>(n))->get_component<engine::Image>())
            image->set_color(n < shown_ ? lit : dim);
}
