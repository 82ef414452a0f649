#include "app/game_types.h"

#include "engine/app/application.h"

namespace cargame {

void register_game_types() {
    engine::Application::register_engine_types();
}

}  // namespace cargame
