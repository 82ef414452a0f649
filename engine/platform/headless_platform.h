#pragma once
// The platform of tests and the QA console: nothing leaves the process. A web
// address is only recorded and logged, so scripts can check app.opened_url.
// Main thread only, like Platform.

#include "engine/platform/platform.h"

namespace engine {

class HeadlessPlatform final : public Platform {
  public:
    using Platform::Platform;

  protected:
    bool launch_url(const std::string& url) override;
};

}  // namespace engine
