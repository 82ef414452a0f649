/*
 * Owns SDL's video, a window and its GL context, and turns SDL's event queue into Input state and
 * WindowEvents flags. open builds the object through create, and close takes everything down, both
 * at the end and when creation fails halfway. Each frame pump starts the input's frame and drains
 * the queue through handle, which sorts events into window, key, controller and pointer ones.
 * Mouse and touch share one pointer, and has_finger_ with finger_ keeps it to a single finger at a
 * time.
 */
#include "engine/window/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <array>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/window/game_controllers.h"

namespace engine {

namespace {

// One row per scancode; a Key may stand in several rows, as Return does for the main and the
// keypad Enter.
struct KeyMap {
    SDL_Scancode scancode;
    Key key;
};

// Scancodes, so the driving keys sit in the same place on every layout.
constexpr std::array<KeyMap, 19> kKeys = {{
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_Q, Key::Q},
    {SDL_SCANCODE_E, Key::E},
    {SDL_SCANCODE_C, Key::C},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_P, Key::P},
    {SDL_SCANCODE_R, Key::R},
}};

// A key held down makes the system send repeated key-downs; they are skipped, so a hold stays a
// single press.
void apply_key(const SDL_KeyboardEvent& event, Input& input) {
    if (event.repeat) return;
    for (const KeyMap& k : kKeys)
        if (k.scancode == event.keysym.scancode) input.set_key(k.key, event.state == SDL_PRESSED);
}

// The GL driver SDL loaded (EGL or GLX, Mesa's DRI driver) stays loaded until
// the process ends. Unloaded at exit, it would take the pointers to its own
// allocations with it, and a leak checker would count those as ours.
// The browser build loads no libraries at run time.
void keep_loaded_libraries() {
#ifndef __EMSCRIPTEN__
    // RTLD_NOLOAD makes dlopen find only what is already loaded, and RTLD_NODELETE pins it there.
    // The returned handles are not needed again. The main program is listed with an empty name and
    // is passed over.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            // Any other value would end the walk before the remaining libraries.
            return 0;
        },
        nullptr);
#endif
}

// The reason goes to the caller, who decides what to do without a window.
bool fail(std::string* why, const std::string& what) {
    // SDL keeps only its latest error, so this must run before any clean-up that calls SDL again.
    const std::string text = what + ": " + SDL_GetError();
    if (why) {
        *why = text;
    } else {
        Log::error(text);
    }
    return false;
}

}  // namespace

Window::Window() = default;

Window::~Window() {
    close();
}

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string* why) {
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<Window> window(new Window());
    if (!window->create(settings, why)) return nullptr;
    return window;
}

bool Window::create(const WindowSettings& settings, std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(why, "Cannot start SDL's video");
    // Tells close that video has to be shut down, even if the window or the context then fails.
    video_started_ = true;
    // Controllers are welcome, not needed: the keyboard still drives.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warning(std::string("Game controllers are unavailable: ") + SDL_GetError());
    } else {
        // A non-null controllers_ also records that the controller subsystem started, which close
        // relies on.
        controllers_ = std::make_unique<GameControllers>();
    }
#ifdef __EMSCRIPTEN__
    // The browser's WebGL 2, which SDL asks for as OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL reads these attributes when it creates the window and the context, so they all have to
    // be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D view draws straight into the window, so it needs a depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, settings.size.x, settings.size.y, flags);
    if (!window_) {
        fail(why, "Cannot open the window");
        close();
        return false;
    }
    // This also makes the context current, which the swap interval set below needs.
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        fail(why, "Cannot make an OpenGL context for the 3D view");
        close();
        return false;
    }
    // Only now has the driver been loaded, so an earlier call would miss it.
    keep_loaded_libraries();
    // A refused vsync or full screen only logs a warning; the window still opens.
    set_vsync(settings.vsync);
    if (settings.fullscreen) set_fullscreen(true);
    return true;
}

// The order matters: the controllers' handles close before their subsystem quits, and the context
// goes before its window. Each member is cleared as it is freed, so the destructor can call this
// again after a failed create or an explicit close.
void Window::close() {
    if (controllers_) {
        controllers_.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started_ = false;
}

WindowEvents Window::pump(Input& input) {
    // Comes before the window check, so the input's frame starts even when the window is closed.
    input.begin_frame();
    WindowEvents events;
    if (!window_) return events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, input, events);
    return events;
}

void Window::handle(const SDL_Event& event, Input& input, WindowEvents& events) {
    switch (event.type) {
        case SDL_QUIT:
            events.quit = true;
            break;
        case SDL_WINDOWEVENT:
            handle_window_event(event, input, events);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            apply_key(event.key, input);
            break;
        default:
            // The controllers get the event first; what they do not claim is tried as a pointer
            // event, which ignores kinds it does not know.
            if (controllers_ && controllers_->handle(event, input)) break;
            handle_pointer_event(event, input);
            break;
    }
}

void Window::handle_window_event(const SDL_Event& event, Input& input, WindowEvents& events) {
    if (event.window.windowID != SDL_GetWindowID(window_)) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            events.quit = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            events.focus_lost = true;
            release_everything(input);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            events.focus_gained = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            events.minimised = true;
            release_everything(input);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            events.restored = true;
            break;
        // SDL sends this for a resize by the user and for one made through set_size alike.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            events.resized = true;
            break;
        default:
            break;
    }
}

void Window::handle_pointer_event(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL also turns touches into mouse events; the finger is read as itself.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            input.set_pointer(to_drawable({event.motion.x, event.motion.y}));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            // The position goes in before the press or lift, so Input already holds the place
            // where it happened.
            input.set_pointer(to_drawable({event.button.x, event.button.y}));
            input.set_pointer_down(event.button.state == SDL_PRESSED);
            break;
        case SDL_FINGERDOWN:
            // The first finger down is the pointer; further fingers are ignored until it lifts.
            if (has_finger_) return;
            has_finger_ = true;
            finger_ = event.tfinger.fingerId;
            // Finger positions are fractions of the window, so they scale by the drawable size
            // directly: (0.5, 0.25) in 1280x720 pixels is (640, 180).
            input.set_pointer(glm::vec2(event.tfinger.x, event.tfinger.y) *
                              glm::vec2(drawable_size()));
            input.set_pointer_down(true);
            break;
        case SDL_FINGERMOTION:
            if (!has_finger_ || event.tfinger.fingerId != finger_) return;
            input.set_pointer(glm::vec2(event.tfinger.x, event.tfinger.y) *
                              glm::vec2(drawable_size()));
            break;
        case SDL_FINGERUP:
            if (!has_finger_ || event.tfinger.fingerId != finger_) return;
            has_finger_ = false;
            input.set_pointer(glm::vec2(event.tfinger.x, event.tfinger.y) *
                              glm::vec2(drawable_size()));
            input.set_pointer_down(false);
            break;
        default:
            break;
    }
}

// Forgetting the finger means its later motion and lift are ignored, and the next finger to come
// down becomes the pointer.
void Window::release_everything(Input& input) {
    for (size_t k = 0; k < kKeyCount; ++k) input.set_key(static_cast<Key>(k), false);
    input.set_pointer_down(false);
    has_finger_ = false;
}

// Mouse events come in screen units: with a 1280x720 window and a 2560x1440 drawable, (100, 50)
// becomes (200, 100). A closed window has size 0, and the check avoids dividing by it.
glm::vec2 Window::to_drawable(glm::vec2 window_point) const {
    const glm::vec2 window_size = size();
    if (window_size.x <= 0 || window_size.y <= 0) return window_point;
    return window_point * glm::vec2(drawable_size()) / window_size;
}

glm::ivec2 Window::size() const {
    glm::ivec2 s{0, 0};
    if (window_) SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawable_size() const {
    glm::ivec2 s{0, 0};
    if (window_) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

// Takes screen units, not pixels. A size with a zero or negative side is ignored.
void Window::set_size(glm::ivec2 size) {
    if (window_ && size.x > 0 && size.y > 0) SDL_SetWindowSize(window_, size.x, size.y);
}

bool Window::set_fullscreen(bool on) {
    if (!window_) return false;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("Cannot switch full screen ") + (on ? "on" : "off") + ": " +
                     SDL_GetError());
        return false;
    }
    // Changes only on success, so after a refusal toggle_fullscreen asks for the same mode again.
    fullscreen_ = on;
    return true;
}

bool Window::set_vsync(bool on) {
    if (!window_) return false;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        Log::warning(std::string("Cannot switch vsync ") + (on ? "on" : "off") + ": " +
                     SDL_GetError());
        return false;
    }
    return true;
}

// SDL reports adaptive vsync as -1, which counts as on here too.
bool Window::vsync() const {
    return window_ && context_ && SDL_GL_GetSwapInterval() != 0;
}

// Each failure gives 0, the value for which FramePacer takes its fallback rate.
double Window::refresh_rate() const {
    if (!window_) return 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void Window::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine
