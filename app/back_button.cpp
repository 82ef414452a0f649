/*
 * Finds on-screen buttons by object name and clicks them on behalf of keyboard keys. Each press
 * function passes its word list to visible_button_named, which gathers the clickable matches from
 * the canvases and keeps the topmost one that a pointer at its middle would really hit.
 */
#include "app/back_button.h"

#include <array>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_pass.h"
#include "engine/ui/ui_pointer.h"

namespace cargame {

namespace {

constexpr std::array<std::string_view, 3> kBackNames = {"Back", "Pause", "Close"};
// Back on the main menu, where there is nothing to go back to: the question
// whether to quit.
constexpr std::array<std::string_view, 1> kRootNames = {"Quit"};
constexpr std::array<std::string_view, 1> kCameraNames = {"Camera"};
constexpr std::array<std::string_view, 1> kRecoverNames = {"Recover"};

// Compares prefixes, case included. A name shorter than the word simply fails to match, since
// substr stops at its end.
bool has_name(std::string_view name, std::span<const std::string_view> names) {
    for (std::string_view word : names)
        if (name.substr(0, word.size()) == word) return true;
    return false;
}

struct Candidate {
    engine::Button* button;
    glm::vec2 middle;
};

// Accepts null, so callers can pass a failed search straight in.
bool click(engine::Button* button) {
    return button && button->click();
}

}  // namespace

engine::Button* visible_button_named(engine::World& world, glm::vec2 screen_size,
                                     std::span<const std::string_view> names) {
    // Comes before the walk so that the rectangles it hands out are laid out for this screen size.
    engine::Canvas::set_root_screen_sizes(world, screen_size);
    std::vector<Candidate> candidates;
    engine::walk_canvases(
        world, [&candidates, names](const engine::GameObject& object, const engine::Rect& rect) {
            engine::Button* button = object.get_component<engine::Button>();
            if (button && button->can_click() && has_name(object.name(), names))
                candidates.push_back({button, {rect.x + rect.width / 2, rect.y + rect.height / 2}});
        });
    // Drawn last is on top.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        // The middle decides: a button partly off screen still counts while its centre is inside.
        const bool on_screen = it->middle.x >= 0 && it->middle.y >= 0 &&
                               it->middle.x < screen_size.x && it->middle.y < screen_size.y;
        // If something else takes the pointer at that spot, this candidate is covered and the next
        // one down is tried.
        if (on_screen && engine::UiPointer::button_at(world, it->middle) == it->button)
            return it->button;
    }
    return nullptr;
}

engine::Button* visible_back_button(engine::World& world, glm::vec2 screen_size) {
    return visible_button_named(world, screen_size, kBackNames);
}

bool press_back_button(engine::World& world, glm::vec2 screen_size) {
    engine::Button* back = visible_back_button(world, screen_size);
    // Quit is looked up only when no back button shows. A back button whose click fails gives
    // false and does not fall through to Quit.
    return click(back ? back : visible_button_named(world, screen_size, kRootNames));
}

bool press_camera_button(engine::World& world, glm::vec2 screen_size) {
    return click(visible_button_named(world, screen_size, kCameraNames));
}

bool press_recover_button(engine::World& world, glm::vec2 screen_size) {
    return click(visible_button_named(world, screen_size, kRecoverNames));
}

}  // namespace cargame
