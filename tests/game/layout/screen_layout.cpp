/*
 * Walks the world's canvases into a flat list in drawing order, then tests that list against the
 * layout rules and returns each breach as one line of text. The list's order carries the meaning:
 * a later element is drawn over an earlier one, so the last dimming panel decides where checking
 * starts. For live buttons the list is searched again for overlaps, and the real pointer code is
 * asked what a tap would reach. Those hit tests read the world itself, so the canvases must
 * already be sized for the screen under test, which building the list does first.
 */
#include "tests/game/layout/screen_layout.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "app/ad_overlay.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_fonts.h"
#include "engine/ui/ui_pass.h"
#include "engine/ui/ui_pointer.h"
#include "packages/adnet/ad_network.h"

namespace layout {

namespace {

// Rectangles that only touch along an edge do not meet; a hair of float
// error from scaling does not count either.
constexpr float kSlack = 0.01f;

bool meet(const engine::Rect& a, const engine::Rect& b) {
    // With a spanning x 0 to 100 and b starting at x 100, the second test asks 100 < 99.99 and
    // fails, so neighbours sharing an edge pass.
    return a.x < b.x + b.width - kSlack && b.x < a.x + a.width - kSlack &&
           a.y < b.y + b.height - kSlack && b.y < a.y + a.height - kSlack;
}

// The slack loosens this test, while in meet it tightens: both lean towards reporting no fault. A
// button ending at 1280.005 on a 1280 wide screen still counts as inside.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

glm::vec2 centre(const engine::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

std::string text_of(const engine::Rect& r) {
    std::ostringstream out;
    out << "[" << r.x << ", " << r.y << " " << r.width << "x" << r.height << "]";
    return out.str();
}

bool descends_from(const engine::GameObject* object, const engine::GameObject* ancestor) {
    // The walk starts at the object itself, so an object counts as its own descendant. The callers
    // rely on this to skip the button they are checking.
    for (const engine::GameObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

const engine::Image* shown_image(const engine::GameObject& object) {
    const auto* image = object.get_component<engine::Image>();
    return image && image->enabled() ? image : nullptr;
}

const engine::Button* live_button(const engine::GameObject& object) {
    const auto* button = object.get_component<engine::Button>();
    return button && button->can_click() ? button : nullptr;
}

bool takes_pointer(const engine::GameObject& object) {
    if (const engine::Image* image = shown_image(object); image && image->raycast_target())
        return true;
    if (const auto* text = object.get_component<engine::Text>();
        text && text->enabled() && text->raycast_target())
        return true;
    // Asks only for enabled(), not can_click() as live_button does, so a button that cannot be
    // clicked at the moment still counts as covering what is under it.
    const auto* button = object.get_component<engine::Button>();
    return button && button->enabled();
}

// A full-screen image that shows and takes the pointer: what lies under it
// is dimmed and out of reach.
bool dims_screen(const Element& e, glm::vec2 screen) {
    const engine::Image* image = shown_image(*e.object);
    // The screen is the inner rectangle here, so a panel larger than the screen also qualifies.
    return image && image->raycast_target() && image->color().a > 0 &&
           inside(engine::Rect{0, 0, screen.x, screen.y}, e.rect);
}

// Something of ours that must stay clear of the ads: a button, a text that
// says something, or an image that shows and is smaller than a backdrop.
bool must_stay_clear(const Element& e, glm::vec2 screen) {
    if (live_button(*e.object)) return true;
    if (const auto* text = e.object->get_component<engine::Text>();
        text && text->enabled() && !text->text().empty())
        return true;
    const engine::Image* image = shown_image(*e.object);
    // At 1280x720 the limit is 460800 square units: an image of 1280x360 is exactly half and is
    // left out, one of 1280x350 is counted.
    return image && image->color().a > 0 && e.rect.width * e.rect.height < screen.x * screen.y / 2;
}

// The last dimming panel drawn, if any.
std::optional<size_t> topmost_dimmer(const std::vector<Element>& drawn, glm::vec2 screen) {
    std::optional<size_t> top;
    // Later matches overwrite earlier ones, which leaves the last in drawing order.
    for (size_t i = 0; i < drawn.size(); ++i)
        if (dims_screen(drawn[i], screen)) top = i;
    return top;
}

// The UI's fonts, baked once for the run: they place a text's letters.
const engine::UiFonts& fonts() {
    static engine::UiFonts baked;
    // A static initialiser runs once, so later calls reuse the same fonts. The result is dropped
    // because shown_box asks loaded() itself and falls back to the plain rectangle.
    static const bool loaded = baked.load({engine::UiFonts::kSystemFontFolder});
    (void)loaded;
    return baked;
}

// What an element shows over: a text alone its letters (a label's rectangle
// is often roomier than they are), anything else its rectangle.
engine::Rect shown_box(const Element& e) {
    const auto* text = e.object->get_component<engine::Text>();
    if (!text || !text->enabled() || shown_image(*e.object) || !fonts().loaded()) return e.rect;
    engine::TextLayout layout(fonts());
    const std::vector<engine::GlyphQuad>& glyphs =
        layout.place(engine::scaled_text(*text, *e.object, e.rect));
    if (glyphs.empty()) return e.rect;
    // Starting from the first glyph rather than from zero keeps the screen's origin out of the
    // box; the empty case has to return before this.
    float x0 = glyphs[0].x0, y0 = glyphs[0].y0, x1 = glyphs[0].x1, y1 = glyphs[0].y1;
    for (const engine::GlyphQuad& g : glyphs) {
        x0 = std::min(x0, g.x0);
        y0 = std::min(y0, g.y0);
        x1 = std::max(x1, g.x1);
        y1 = std::max(y1, g.y1);
    }
    return engine::Rect{x0, y0, x1 - x0, y1 - y0};
}

// A readout (a text or a small image that shows and takes no tap: the
// speed, a counter, a sign) meeting a button it is not part of hides part of
// the control, or the control hides it.
void check_readouts_clear(const std::vector<Element>& drawn, size_t at, size_t from,
                          glm::vec2 screen, std::vector<std::string>& faults) {
    const Element& b = drawn[at];
    // Looks both before and after the button, since either may hide the other, but never before
    // from, where elements lie behind the dimming panel.
    for (size_t i = from; i < drawn.size(); ++i) {
        const Element& e = drawn[i];
        // Kinship is tested both ways, so a button's own label and a panel holding the button are
        // both passed over. Elements that take the pointer are left to check_button.
        if (descends_from(e.object, b.object) || descends_from(b.object, e.object) ||
            takes_pointer(*e.object) || !must_stay_clear(e, screen))
            continue;
        const engine::Rect shown = shown_box(e);
        if (meet(shown, b.rect))
            faults.push_back(e.object->path() + " " + text_of(shown) + " meets the button " +
                             b.object->path() + " " + text_of(b.rect));
    }
}

void check_button(const std::vector<Element>& drawn, size_t at, engine::World& world,
                  glm::vec2 screen, std::vector<std::string>& faults) {
    const Element& b = drawn[at];
    const std::string name = b.object->path();
    if (!inside(b.rect, engine::Rect{0, 0, screen.x, screen.y}))
        faults.push_back(name + " " + text_of(b.rect) + " reaches past the screen's edge");
    const engine::Button* hit = engine::UiPointer::button_at(world, centre(b.rect));
    // Compares component pointers, so a null hit is a fault too. The object lookup then names what
    // caught the tap.
    if (hit != b.object->get_component<engine::Button>()) {
        const engine::GameObject* catcher = engine::UiPointer::object_at(world, centre(b.rect));
        faults.push_back(name + ": a tap at its centre reaches " +
                         (catcher ? catcher->path() : std::string("nothing")));
    }
    // Elements drawn earlier cannot cover this button, so the search starts just after it.
    for (size_t i = at + 1; i < drawn.size(); ++i) {
        const Element& over = drawn[i];
        if (descends_from(over.object, b.object) || !takes_pointer(*over.object)) continue;
        if (meet(over.rect, b.rect))
            faults.push_back(over.object->path() + " " + text_of(over.rect) + " lies over " + name +
                             " " + text_of(b.rect));
    }
}

}  // namespace

std::vector<Element> drawn_elements(engine::World& world, glm::vec2 screen) {
    engine::Canvas::set_root_screen_sizes(world, screen);
    std::vector<Element> drawn;
    // Each Element borrows its object pointer from the world, so the list is good only while those
    // objects live.
    engine::walk_canvases(world, [&drawn](const engine::GameObject& o, const engine::Rect& r) {
        drawn.push_back(Element{&o, r});
    });
    return drawn;
}

std::vector<std::string> layout_faults(engine::World& world, glm::vec2 screen,
                                       const std::vector<adnet::PlacedBanner>& banners) {
    const std::vector<Element> drawn = drawn_elements(world, screen);
    const std::optional<size_t> top = topmost_dimmer(drawn, screen);
    const engine::GameObject* dimmer = top ? drawn[*top].object : nullptr;
    const adnet::NetworkConfig network = adnet::AdNetwork::instance().config();
    const float density = cargame::ad_density(screen, network.screen_width, network.screen_height);
    std::vector<std::string> faults;
    // Starts at the dimming panel itself, or at the first element when there is none.
    for (size_t i = top.value_or(0); i < drawn.size(); ++i) {
        const Element& e = drawn[i];
        if (live_button(*e.object)) {
            // A panel that is itself a button passes, being its own descendant.
            if (dimmer && !descends_from(e.object, dimmer))
                faults.push_back(e.object->path() + " is drawn over the dimmed screen of " +
                                 dimmer->path());
            check_button(drawn, i, world, screen, faults);
            check_readouts_clear(drawn, i, top.value_or(0), screen, faults);
        }
        // Live buttons reach this point as well, so one button can add faults from several rules.
        if (!must_stay_clear(e, screen)) continue;
        for (const adnet::PlacedBanner& banner : banners) {
            const engine::Rect ad =
                cargame::banner_rect(banner.size, banner.position, screen, density);
            if (meet(ad, e.rect))
                faults.push_back(e.object->path() + " " + text_of(e.rect) + " lies under the " +
                                 cargame::banner_label(banner.size) + " banner " + text_of(ad));
        }
    }
    // Empty when every rule holds.
    return faults;
}

}  // namespace layout
