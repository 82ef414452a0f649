/*
 * Finds where a button is drawn and feeds that point to the UI pointer as input. why_not, tap and
 * press first give the root canvases the kScreen size, before centre_of reads the drawn
 * rectangles. press, move_by and lift go through touch, which keeps the finger's last point in
 * at_, so a drag starts with press; tap leaves at_ alone. Points have y up here and are flipped
 * only when written to input_.
 */
#include "app/qa_finger.h"

#include <cstdio>

#include "app/ad_overlay.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_pass.h"

namespace cargame {

namespace {

std::string point_text(glm::vec2 point) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", point.x, point.y);
    return text;
}

// The far edges are outside: on a 1280 wide screen x = 1279.5 counts and x = 1280 does not.
bool on_screen(glm::vec2 point, glm::vec2 screen) {
    return point.x >= 0 && point.y >= 0 && point.x < screen.x && point.y < screen.y;
}

}  // namespace

bool QaFinger::centre_of(const engine::World& world, const engine::Button& button,
                         glm::vec2* centre) {
    bool drawn = false;
    const engine::GameObject* target = &button.game_object();
    engine::walk_canvases(world, [&](const engine::GameObject& object, const engine::Rect& rect) {
        // Leaves only this callback, not the walk: if the button were visited twice, the last
        // rectangle would stand.
        if (&object != target) return;
        *centre = {rect.x + rect.width / 2, rect.y + rect.height / 2};
        drawn = true;
    });
    return drawn;
}

std::string QaFinger::why_not(engine::World& world, const engine::Button& button) const {
    const std::string path = button.game_object().path();
    engine::Canvas::set_root_screen_sizes(world, kScreen);
    glm::vec2 centre{0, 0};
    if (!centre_of(world, button, &centre)) return path + " is not drawn on a screen canvas";
    if (!on_screen(centre, kScreen))
        return path + " is off the screen, its centre at " + point_text(centre);
    // Ads are asked before the canvases, so an ad over the centre is named even where the UI hit
    // test would find the button.
    if (const std::string ad = AdOverlay::ad_under(centre, kScreen); !ad.empty())
        return ad + " caught the tap on " + path + " at " + point_text(centre);
    if (engine::UiPointer::button_at(world, centre) == &button) return {};
    const engine::GameObject* top = engine::UiPointer::object_at(world, centre);
    return (top ? top->path() : std::string("nothing")) + " caught the tap on " + path + " at " +
           point_text(centre);
}

void QaFinger::tap(engine::World& world, const engine::Button& button) {
    glm::vec2 centre{0, 0};
    engine::Canvas::set_root_screen_sizes(world, kScreen);
    if (!centre_of(world, button, &centre)) return;
    // The pointer speaks window pixels, origin top-left.
    input_.begin_frame();
    // Flips y: a centre at (640, 100) becomes (640, 620) on the 720 high screen.
    input_.set_pointer({centre.x, kScreen.y - centre.y});
    input_.set_pointer_down(true);
    input_.set_pointer_down(false);
    pointer_.update(world, input_, kScreen);
}

bool QaFinger::press(engine::World& world, const engine::Button& button) {
    engine::Canvas::set_root_screen_sizes(world, kScreen);
    glm::vec2 centre{0, 0};
    if (!centre_of(world, button, &centre)) return false;
    touch(world, centre, true);
    return true;
}

void QaFinger::move_by(engine::World& world, glm::vec2 offset) {
    // Passes the current state on, so moving neither presses nor lifts.
    touch(world, at_ + offset, input_.pointer_down());
}

void QaFinger::lift(engine::World& world) {
    touch(world, at_, false);
}

void QaFinger::touch(engine::World& world, glm::vec2 point, bool down) {
    at_ = point;
    input_.begin_frame();
    // The pointer speaks window pixels, origin top-left.
    input_.set_pointer({point.x, kScreen.y - point.y});
    input_.set_pointer_down(down);
    pointer_.update(world, input_, kScreen);
}

}  // namespace cargame
