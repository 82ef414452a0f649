/*
 * Shows and hides rim designs by index. A table of member pointers maps index k to Ring_k, so
 * registration, start and BackBtn can loop over the designs, and SetRing is the one place that
 * switches the objects.
 */
#include "game/customise/T_Rings.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/customise/FirstInstance.h"

// Entry k must stay Ring_k: describe builds the field name from the same k, and a design id is an
// index into this table.
const std::array<T_Rings::RimSet T_Rings::*, T_Rings::kDesigns> T_Rings::kSets{
    &T_Rings::Ring_0,  &T_Rings::Ring_1,  &T_Rings::Ring_2,  &T_Rings::Ring_3, &T_Rings::Ring_4,
    &T_Rings::Ring_5,  &T_Rings::Ring_6,  &T_Rings::Ring_7,  &T_Rings::Ring_8, &T_Rings::Ring_9,
    &T_Rings::Ring_10, &T_Rings::Ring_11, &T_Rings::Ring_12, &T_Rings::Ring_13};

void T_Rings::describe(engine::TypeInfo<T_Rings>& t) {
    for (int32_t k = 0; k < kDesigns; ++k)
        t.field("Ring_" + std::to_string(k), kSets[static_cast<size_t>(k)]);
    t.field("carID", &T_Rings::carID);
    t.static_field("instance", &T_Rings::instance);
    t.op("BackBtn", &T_Rings::BackBtn);
}

void T_Rings::awake() {
    claim_first_instance(instance, this);
}

void T_Rings::start() {
    // Sets every design, so whatever the scene left active is overridden. The hiding comes second:
    // an object listed in Ring_0 and in a later set ends up hidden.
    SetRing(0, true);
    for (int32_t k = 1; k < kDesigns; ++k) SetRing(k, false);
}

void T_Rings::SetRing(int32_t id, bool on) {
    if (id < 0 || id >= kDesigns) return;
    for (const auto& rim : this->*kSets[static_cast<size_t>(id)]) engine::set_active(rim, on);
}

void T_Rings::BackBtn() {
    for (int32_t k = 0; k < kDesigns; ++k) SetRing(k, false);
}
