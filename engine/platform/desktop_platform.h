#pragma once
// The platform of the windowed game on a Linux desktop: web addresses go to
// the user's browser through xdg-open. Main thread only, like Platform.

#include <sys/types.h>

#include <vector>

#include "engine/platform/platform.h"

namespace engine {

class DesktopPlatform final : public Platform {
  public:
    using Platform::Platform;
    ~DesktopPlatform() override;

    // Collects the xdg-open processes that have ended, so none stays a zombie;
    // returns how many are still running. Every launch calls it as well.
    int reap_launches();

  protected:
    // Starts xdg-open with the address as its one argument, without a shell,
    // and does not wait for it.
    bool launch_url(const std::string& url) override;

  private:
    std::vector<pid_t> launches_;
};

}  // namespace engine
