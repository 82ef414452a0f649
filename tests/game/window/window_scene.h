#pragma once
// A game scene test in the real window: SDL's offscreen driver (Mesa's
// software GL through EGL, no display needed) and the dummy sound driver,
// the desktop front-end's frame (events, pointer, drawing, sound), pictures
// read back from the GL backend and kept as PNG files in the build folder
// (screenshots/ under it) so a CI run's pictures can be looked at.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/desktop_runner.h"
#include "engine/core/color.h"
#include "engine/gl/gl_png_writer.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/ui/ui_pass.h"
#include "engine/window/window.h"
#include "tests/support/game_scene.h"

namespace gametest {

// A pixel as 0..1 floats.
using Rgb = glm::vec3;

class WindowScene : public GameScene {
  protected:
    static constexpr glm::ivec2 kSize{1280, 720};

    WindowScene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        window_ = cargame::open_game_window(true, &why);
        if (!window_) {
            ADD_FAILURE() << "no offscreen window: " << why;
            return;
        }
        runner_ = std::make_unique<cargame::DesktopRunner>(app(), *window_,
                                                           cargame::DesktopOptions{}, output_);
        EXPECT_TRUE(runner_->set_up()) << errors();
        runner_->backend().capture_frames(true);
    }
    ~WindowScene() override { runner_.reset(); }

    bool ready() const { return runner_ != nullptr; }

    // Frames of the window covering that much game time at the fixed step.
    void draw_for(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += app().frame_step())
            runner_->frame(app().frame_step());
    }

    // The last drawn frame, also written to screenshots/<name>.png, except a
    // "scratch" one, taken only to compare: tests running at once take those,
    // and would replace the one file under each other.
    engine::GlImage picture(const std::string& name) {
        engine::GlImage image = runner_->backend().read_pixels();
        if (name == "scratch") return image;
        const std::filesystem::path folder =
            std::filesystem::path(CARGAME_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        std::string why;
        EXPECT_TRUE(engine::write_png(image, folder / (name + ".png"), &why)) << why;
        return image;
    }

    // The UI object's rectangle on screen (pixels, origin bottom-left), as drawn.
    std::optional<engine::Rect> rect_of(const std::string& path) {
        const engine::GameObject* wanted = obj(path);
        std::optional<engine::Rect> found;
        engine::walk_canvases(world(), [&](const engine::GameObject& o, const engine::Rect& r) {
            if (&o == wanted) found = r;
        });
        return found;
    }

    // Where a point of the world shows on screen (origin bottom-left); nullopt
    // behind the camera.
    std::optional<glm::vec2> on_screen(const glm::vec3& world_point) {
        const engine::Camera* camera = engine::Camera::active(world());
        if (!camera) return std::nullopt;
        const glm::vec4 clip = camera->projection_matrix(float(kSize.x) / float(kSize.y)) *
                               camera->view_matrix() * glm::vec4(world_point, 1);
        if (clip.w <= 0) return std::nullopt;
        const glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
        return (ndc * 0.5f + 0.5f) * glm::vec2(kSize);
    }

    // The pixel at a point with the origin bottom-left, as the UI measures.
    static Rgb pixel(const engine::GlImage& image, glm::vec2 at) {
        const int x = std::clamp(static_cast<int>(at.x), 0, image.width - 1);
        const int y = std::clamp(image.height - 1 - static_cast<int>(at.y), 0, image.height - 1);
        const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
        return Rgb(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) / 255.0f;
    }

    // How many distinct colours (at 5 bits a channel) the picture holds.
    static size_t colour_count(const engine::GlImage& image) {
        std::vector<bool> seen(1 << 15);
        size_t count = 0;
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            const int key =
                (image.rgba[i] >> 3) << 10 | (image.rgba[i + 1] >> 3) << 5 | image.rgba[i + 2] >> 3;
            if (!seen[key]) ++count;
            seen[key] = true;
        }
        return count;
    }

    // The share of pixels inside a box around `centre` that differ between
    // two pictures (by more than a little, on any channel).
    static double changed_share(const engine::GlImage& a, const engine::GlImage& b,
                                glm::vec2 centre, int half) {
        int changed = 0, total = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                const glm::vec2 at = centre + glm::vec2(dx, dy);
                const Rgb d = glm::abs(pixel(a, at) - pixel(b, at));
                changed += std::max({d.r, d.g, d.b}) > 0.06f;
                ++total;
            }
        return double(changed) / total;
    }

    // The object shows at its place on screen: hiding it changes the picture
    // there, over at least `share` of a box round its origin.
    void expect_seen(const std::string& path, const engine::GlImage& with, double share = 0.5) {
        SCOPED_TRACE(path);
        const std::optional<glm::vec2> at = on_screen(obj(path)->transform().position());
        ASSERT_TRUE(at.has_value()) << "not in view";
        set_active(path, false);
        draw_for(app().frame_step());
        EXPECT_GT(changed_share(with, picture("scratch"), *at, 8), share);
        set_active(path, true);
    }

    // The middle of a UI object on screen (origin bottom-left).
    glm::vec2 middle_of(const std::string& path) {
        const std::optional<engine::Rect> r = rect_of(path);
        EXPECT_TRUE(r.has_value()) << path << " is not drawn";
        return r ? glm::vec2{r->x + r->width / 2, r->y + r->height / 2} : glm::vec2{0};
    }

    // A left click of the mouse at a point of the UI (origin bottom-left),
    // through SDL's event queue as a real one arrives: press, a frame,
    // release, a frame.
    void mouse_click(glm::vec2 at) {
        const int x = static_cast<int>(at.x);
        const int y = kSize.y - 1 - static_cast<int>(at.y);
        push_mouse(SDL_MOUSEMOTION, x, y);
        push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
        runner_->frame(app().frame_step());
        push_mouse(SDL_MOUSEBUTTONUP, x, y);
        runner_->frame(app().frame_step());
    }

    // A press and its release that both land before one frame, as a quick
    // tap on a touch screen often does.
    void mouse_tap(glm::vec2 at) {
        const int x = static_cast<int>(at.x);
        const int y = kSize.y - 1 - static_cast<int>(at.y);
        push_mouse(SDL_MOUSEMOTION, x, y);
        push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
        push_mouse(SDL_MOUSEBUTTONUP, x, y);
        runner_->frame(app().frame_step());
    }

    // The left button held down at a point for that much game time, then let go.
    void mouse_hold(glm::vec2 at, double seconds) {
        const int x = static_cast<int>(at.x);
        const int y = kSize.y - 1 - static_cast<int>(at.y);
        push_mouse(SDL_MOUSEMOTION, x, y);
        push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
        draw_for(seconds);
        push_mouse(SDL_MOUSEBUTTONUP, x, y);
        runner_->frame(app().frame_step());
    }

    // The left button pressed, the mouse moved with it held, and let go, at
    // points of the UI (origin bottom-left), each through SDL's event queue
    // and followed by a frame, as a drag arrives.
    void mouse_down(glm::vec2 at) { mouse_event(SDL_MOUSEBUTTONDOWN, at); }
    void mouse_move(glm::vec2 at) { mouse_event(SDL_MOUSEMOTION, at); }
    void mouse_up(glm::vec2 at) { mouse_event(SDL_MOUSEBUTTONUP, at); }

    void key_press(SDL_Scancode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = key;
            e.key.windowID = window_id();
            SDL_PushEvent(&e);
            runner_->frame(app().frame_step());
        }
    }

  private:
    void mouse_event(Uint32 type, glm::vec2 at) {
        const int x = static_cast<int>(at.x);
        const int y = kSize.y - 1 - static_cast<int>(at.y);
        if (type != SDL_MOUSEMOTION) push_mouse(SDL_MOUSEMOTION, x, y);
        push_mouse(type, x, y);
        runner_->frame(app().frame_step());
    }

    Uint32 window_id() const { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }

    void push_mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window_id();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = window_id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }

    std::ostringstream output_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<cargame::DesktopRunner> runner_;
};

}  // namespace gametest
