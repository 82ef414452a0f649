#pragma once
// Points the services at this run's application: analytics writes its events
// into the save folder.

namespace engine {
class Application;
}

namespace cargame {

void connect_services(engine::Application& app);

}  // namespace cargame
