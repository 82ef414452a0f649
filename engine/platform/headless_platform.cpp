/*
 * Logs an accepted address and reports success without starting any process.
 */
#include "engine/platform/headless_platform.h"

#include "engine/core/log.h"

namespace engine {

bool HeadlessPlatform::launch_url(const std::string& url) {
    Log::info("Opened web address " + url);
    return true;
}

}  // namespace engine
