/*
 * Registers the components of the game modes with the reflection, one class_of call for each type.
 * The headers are included because each call needs the complete class, not just its name.
 */
#include "game/modes/modes_types.h"

#include "engine/core/game_object.h"

#include "game/modes/Animationtexture.h"
#include "game/modes/AutopilotRoute.h"
#include "game/modes/CameraCtrl.h"
#include "game/modes/Car_driving.h"
#include "game/modes/Driving_School_Manager.h"
#include "game/modes/LessonHint.h"
#include "game/modes/ParkingBay.h"
#include "game/modes/Parking_Manager.h"
#include "game/modes/RoadNetwork.h"
#include "game/modes/RouteGuide.h"
#include "game/modes/TrafficLightCycle.h"
#include "game/modes/WayBack.h"
#include "game/modes/cameraas.h"
#include "game/modes/cameraswitcher.h"
#include "game/modes/cameraswitcher1.h"
#include "game/modes/cameraswitcher2.h"
#include "game/modes/cameraswitcher3.h"
#include "game/modes/cameraswitcher4.h"
#include "game/modes/draghandler.h"
#include "game/modes/freemode_manager.h"

// A new mode component needs both its header above and a line here. The five camera switchers are
// listed one by one because each is a type of its own, though they add nothing to their base.
// Street is not in the list: it is a plain record held by RoadNetwork, not a component.
void register_modes_types() {
    engine::class_of<Car_driving>();
    engine::class_of<Parking_Manager>();
    engine::class_of<Driving_School_Manager>();
    engine::class_of<LessonHint>();
    engine::class_of<freemode_manager>();
    engine::class_of<cameraswitcher>();
    engine::class_of<cameraswitcher1>();
    engine::class_of<cameraswitcher2>();
    engine::class_of<cameraswitcher3>();
    engine::class_of<cameraswitcher4>();
    engine::class_of<cameraas>();
    engine::class_of<draghandler>();
    engine::class_of<Animationtexture>();
    engine::class_of<CameraCtrl>();
    engine::class_of<RouteGuide>();
    engine::class_of<AutopilotRoute>();
    engine::class_of<TrafficLightCycle>();
    engine::class_of<RoadNetwork>();
    engine::class_of<WayBack>();
    engine::class_of<ParkingBay>();
}
