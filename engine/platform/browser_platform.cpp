// The browser build only: the desktop build compiles nothing here.
#ifdef __EMSCRIPTEN__

#include "engine/platform/browser_platform.h"

#include <emscripten.h>

#include "engine/core/log.h"

// The address reaches window.open as a string, never as script.
EM_JS(void, cargame_open_tab, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener'); });

namespace engine {

bool BrowserPlatform::launch_url(const std::string& url) {
    cargame_open_tab(url.c_str());
    Log::info("Opened web address " + url + " in a new tab");
    return true;
}

}  // namespace engine

#endif
