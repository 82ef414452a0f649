// The browser build only: the desktop build compiles nothing here.
#ifdef __EMSCRIPTEN__

#include "app/browser_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/app/application.h"
#include "engine/core/scene.h"

// The page names the scene that runs (document.body.dataset.scene), for
// whoever looks at the page from outside: the browser tests.
EM_JS(void, cargame_scene_started, (const char* name),
      { document.body.dataset.scene = UTF8ToString(name); });

namespace cargame {

namespace {

BrowserPage* g_page = nullptr;

}  // namespace

// The page is going away (pagehide, which some browsers send without a
// visibilitychange first): web/loader.js calls this.
extern "C" EMSCRIPTEN_KEEPALIVE void cargame_page_leaving() {
    if (g_page) g_page->set_hidden(true);
}

BrowserPage::BrowserPage(engine::Application& app) : app_(app) {
    g_page = this;
    writes_stored_ = app_.prefs().writes();
    // Called from the page's own event, so it runs even though a hidden page
    // gets no more frames.
    emscripten_set_visibilitychange_callback(
        this, false, [](int, const EmscriptenVisibilityChangeEvent* event, void* self) {
            static_cast<BrowserPage*>(self)->set_hidden(event->hidden != 0);
            return EM_FALSE;
        });
}

BrowserPage::~BrowserPage() {
    if (g_page == this) g_page = nullptr;
    emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
}

void BrowserPage::set_hidden(bool hidden) {
    if (hidden) {
        app_.go_background();
        // The flush above wrote in this call: the copy must start before the page goes.
        store_saves();
    } else {
        app_.go_foreground();
    }
}

void BrowserPage::store_saves() {
    const uint64_t writes = app_.prefs().writes();
    if (writes == writes_stored_) return;
    writes_stored_ = writes;
    EM_ASM(Module.syncSaves());
}

void BrowserPage::after_frame() {
    store_saves();
    const std::string& scene = app_.world().active_scene().name();
    if (scene == scene_shown_) return;
    scene_shown_ = scene;
    cargame_scene_started(scene.c_str());
}

}  // namespace cargame

#endif
