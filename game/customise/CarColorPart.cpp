/*
 * Paints one material per car from a shared palette. At scene start each car in Met takes its
 * stored index or its factory one, and a colour button later stores and repaints just the car that
 * PlayerSelectionController::currentPlayer names. Both ways end in paint, which does the lookup in
 * Colors.
 */
#include "game/customise/CarColorPart.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/render/material.h"
#include "game/shell/PlayerSelectionController.h"

void CarColorPart::describe(engine::TypeInfo<CarColorPart>& t) {
    t.field("Colors", &CarColorPart::Colors);
    t.field("Met", &CarColorPart::Met);
    t.field("factory", &CarColorPart::factory);
    t.op("Set_Color_", &CarColorPart::Set_Color_);
    t.op("InitializeColors", &CarColorPart::InitializeColors);
}

void CarColorPart::start() {
    InitializeColors();
}

void CarColorPart::InitializeColors() {
    for (size_t car = 0; car < Met.size(); ++car) {
        // factory_color runs before the store is asked, so a bad factory entry is logged even for
        // a car with a stored choice.
        int32_t index = engine::Prefs::current().get_int(key_for(car), factory_color(car));
        // The stored value stays as it is: only this showing falls back.
        if (!in_palette(index)) {
            engine::Log::error(part().bad_saved + std::to_string(car));
            index = 0;
        }
        paint(car, index);
    }
}

void CarColorPart::Set_Color_(int32_t colorIndex) {
    if (!in_palette(colorIndex)) {
        engine::Log::error(part().bad_argument);
        return;
    }
    const int32_t car = PlayerSelectionController::currentPlayer;
    if (car < 0 || static_cast<size_t>(car) >= Met.size()) {
        engine::Log::error(kBadCurrentPlayer);
        return;
    }
    // Both checks come first, so a refused press leaves store and material alone. Storing precedes
    // painting, so a car without a material still keeps its choice.
    engine::Prefs::current().set_int(key_for(static_cast<size_t>(car)), colorIndex);
    paint(static_cast<size_t>(car), colorIndex);
}

std::string CarColorPart::key_for(size_t car) const {
    return part().key(static_cast<int32_t>(car));
}

bool CarColorPart::in_palette(int32_t index) const {
    // With 5 colours 0 to 4 pass, while -1 and 5 fail; with none every index fails.
    return index >= 0 && static_cast<size_t>(index) < Colors.size();
}

int32_t CarColorPart::factory_color(size_t car) const {
    if (car >= factory.size()) return 0;
    if (in_palette(factory[car])) return factory[car];
    engine::Log::error(class_info().name() + " on " + game_object().path() +
                       ": the factory colour " + std::to_string(factory[car]) + " of car " +
                       std::to_string(car) + " is not in the palette of " +
                       std::to_string(Colors.size()) + "; the car shows colour 0");
    return 0;
}

// Met is indexed unchecked here, so callers must pass a car below Met.size().
void CarColorPart::paint(size_t car, int32_t index) const {
    // An empty palette has no colour 0 to fall back on.
    if (!in_palette(index)) return;
    if (engine::Material* m = Met[car]) {
        m->set_color(Colors[static_cast<size_t>(index)]);
        return;
    }
    engine::Log::error(class_info().name() + " on " + game_object().path() + ": car " +
                       std::to_string(car) + " has no material");
}
