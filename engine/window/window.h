#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, and its
// events turned into engine::Input. It runs with a display, under Xvfb and,
// with no display at all, under SDL's offscreen driver (EGL). Multisampling is
// the drawing backend's own framebuffer, not the window's.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;
union SDL_Event;

namespace engine {

class GameControllers;
class Input;

struct WindowSettings {
    std::string title = "cargame";
    glm::ivec2 size{1280, 720};
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;
};

// What a pump saw besides the player's input.
struct WindowEvents {
    bool quit = false;  // the close button, or the system asked (Ctrl+C)
    bool focus_lost = false;
    bool focus_gained = false;
    bool minimised = false;
    bool restored = false;
    bool resized = false;  // read drawable_size() for the new size
};

class Window {
  public:
    // The window with its context current; nullptr and *why (when given) when
    // SDL's video, the window or the GL 3.3 context cannot be made.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string* why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts the input's frame (Input::begin_frame), then applies every
    // pending event to it. The pointer is in drawable pixels (what the
    // backend draws), origin top-left. While the window has no focus no key
    // or press is held: their releases would never arrive.
    WindowEvents pump(Input& input);

    // In screen units, and in pixels of the GL framebuffer (larger on a
    // high-density screen).
    glm::ivec2 size() const;
    glm::ivec2 drawable_size() const;
    void set_size(glm::ivec2 size);

    // The desktop's resolution, borderless; false (with a warning) when refused.
    bool set_fullscreen(bool on);
    bool toggle_fullscreen() { return set_fullscreen(!fullscreen_); }
    // False (with a warning) when the driver cannot change the swap interval.
    bool set_vsync(bool on);
    // The swap waits for the display (the swap interval is on).
    bool vsync() const;
    // The refresh rate of the display the window is on, in Hz; 0 when the
    // display does not say.
    double refresh_rate() const;

    void swap();
    // Frees the context, the window and SDL's video; later calls do nothing.
    void close();
    bool is_open() const { return window_ != nullptr; }

  private:
    Window();
    bool create(const WindowSettings& settings, std::string* why);
    void handle(const SDL_Event& event, Input& input, WindowEvents& events);
    void handle_window_event(const SDL_Event& event, Input& input, WindowEvents& events);
    void handle_pointer_event(const SDL_Event& event, Input& input);
    void release_everything(Input& input);
    glm::vec2 to_drawable(glm::vec2 window_point) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool video_started_ = false;
    bool fullscreen_ = false;
    bool has_finger_ = false;  // a finger is down and is the pointer
    int64_t finger_ = 0;
    std::unique_ptr<GameControllers> controllers_;
};

}  // namespace engine
