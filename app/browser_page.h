#pragma once
// The game's page in the browser build: the page hidden or shown is the
// application going to the background or coming back (its saves flushed),
// and every file the save store writes is copied to the browser's IndexedDB
// (web/loader.js mounts it and loads it before the game starts). Nothing in
// the desktop build.

#include <cstdint>
#include <string>

namespace engine {
class Application;
}

namespace cargame {

class BrowserPage {
  public:
    explicit BrowserPage(engine::Application& app);
    ~BrowserPage();
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    // After each frame: stores the save folder once the store has written to
    // it, and names a scene that has started on the page.
    void after_frame();
    // Hidden: the application goes to the background and the saves are stored.
    void set_hidden(bool hidden);

  private:
    void store_saves();

    engine::Application& app_;
    uint64_t writes_stored_ = 0;
    std::string scene_shown_;
};

}  // namespace cargame
