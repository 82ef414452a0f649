/*
 * Only registers the component's fields; RimsColor finds the component and reads mat from it
 * directly.
 */
#include "game/customise/RimsColorLoader.h"

#include "engine/render/material.h"

void RimsColorLoader::describe(engine::TypeInfo<RimsColorLoader>& t) {
    t.field("mat", &RimsColorLoader::mat);
    t.field("colorindex", &RimsColorLoader::colorindex);
    t.field("Colors", &RimsColorLoader::Colors);
    t.field("CarID", &RimsColorLoader::CarID);
}
