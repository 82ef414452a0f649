/*
 * Registers the car record's three fields by name with the engine's type description.
 */
#include "game/shell/CarStats.h"

#include "engine/ui/image.h"

void CarStats::describe(engine::RecordInfo<CarStats>& r) {
    r.field("CarName", &CarStats::CarName);
    r.field("CarStatsFillImg", &CarStats::CarStatsFillImg);
    r.field("Stats", &CarStats::Stats);
}
