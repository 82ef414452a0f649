/*
 * Registers the engine's classes first, then those of the packages, the test logger and the game's
 * layers, in one fixed order; the program runs it before it loads or checks content.
 */
#include "app/game_types.h"

#include "app/contact_logger.h"
#include "engine/app/application.h"
#include "game/ads/ads_types.h"
#include "game/customise/customise_types.h"
#include "game/modes/modes_types.h"
#include "game/rules/rules_types.h"
#include "game/shell/menu_types.h"
#include "game/shell/showroom_types.h"
#include "game/shell/sound_types.h"
#include "game/shell/startup_types.h"
#include "packages/rewards/rewards_types.h"
#include "packages/tween/tween_types.h"
#include "packages/vehicle/vehicle_types.h"

namespace cargame {

void register_game_types() {
    engine::Application::register_engine_types();
    vehicle::register_types();
    tween::register_types();
    rewards::register_types();
    // Called for its effect alone, as the result is not used; this class has no group registration
    // call to bring it in.
    engine::class_of<ContactLogger>();
    register_ads_types();
    register_menu_types();
    register_showroom_types();
    register_sound_types();
    register_startup_types();
    register_modes_types();
    register_rules_types();
    register_customise_types();
}

}  // namespace cargame
