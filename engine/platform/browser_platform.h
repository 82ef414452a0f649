#pragma once
// The platform of the game in a web page (the browser build): web addresses
// open in a new tab of the same browser. Main thread only, like Platform.

#include "engine/platform/platform.h"

namespace engine {

class BrowserPlatform final : public Platform {
  public:
    using Platform::Platform;

  protected:
    // A new tab with no way back to the game's page (noopener).
    bool launch_url(const std::string& url) override;
};

}  // namespace engine
