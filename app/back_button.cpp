/*
 * Walks the canvases to collect clickable buttons with a matching name, then tests them from the
 * topmost down and clicks the first whose middle is on screen and uncovered.
 */
#include "app/back_button.h"

#include <array>
#include <string_view>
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

bool is_back_name(std::string_view name) {
    // Case matters and the word has to come first: "CloseAd" counts, "btnClose" does not. substr
    // stops at the name's end, so a name shorter than the word simply compares unequal.
    for (std::string_view word : kBackNames)
        if (name.substr(0, word.size()) == word) return true;
    return false;
}

struct Candidate {
    engine::Button* button;
    glm::vec2 middle;
};

}  // namespace

engine::Button* visible_back_button(engine::World& world, glm::vec2 screen_size) {
    // Comes before the walk so that the rectangles it reports fit this screen size.
    engine::Canvas::set_root_screen_sizes(world, screen_size);
    std::vector<Candidate> candidates;
    engine::walk_canvases(
        world, [&candidates](const engine::GameObject& object, const engine::Rect& rect) {
            engine::Button* button = object.get_component<engine::Button>();
            if (button && button->can_click() && is_back_name(object.name()))
                candidates.push_back({button, {rect.x + rect.width / 2, rect.y + rect.height / 2}});
        });
    // Drawn last is on top.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const bool on_screen = it->middle.x >= 0 && it->middle.y >= 0 &&
                               it->middle.x < screen_size.x && it->middle.y < screen_size.y;
        // If something else is hit at the middle, the search goes on to the next candidate below.
        if (on_screen && engine::UiPointer::button_at(world, it->middle) == it->button)
            return it->button;
    }
    return nullptr;
}

bool press_back_button(engine::World& world, glm::vec2 screen_size) {
    engine::Button* button = visible_back_button(world, screen_size);
    // Also false when click() itself returns false.
    return button && button->click();
}

}  // namespace cargame
