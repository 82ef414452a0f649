/*
 * Names a street's two end points for the reflection, as record fields.
 */
#include "game/modes/Street.h"

void Street::describe(engine::RecordInfo<Street>& r) {
    r.field("from", &Street::from);
    r.field("to", &Street::to);
}
