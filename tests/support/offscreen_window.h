#pragma once
// A small fixed-size window for the drawing tests, under SDL's offscreen
// driver (Mesa's software GL through EGL: no display needed) and with the
// dummy sound driver; nullptr and *why when it cannot be made.

#include <cstdlib>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/window/window.h"

namespace gametest {

inline std::unique_ptr<engine::Window> open_offscreen_window(glm::ivec2 size, const char* title,
                                                             std::string* why) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::WindowSettings settings;
    settings.title = title;
    settings.size = size;
    settings.resizable = false;
    settings.vsync = false;
    return engine::Window::open(settings, why);
}

}  // namespace gametest
