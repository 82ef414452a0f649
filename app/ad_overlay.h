#pragma once
// The advertising stand-in as the player sees it, drawn after the scene's UI:
// each banner on screen as a labelled grey rectangle of its real size at its
// anchored place, and the full-screen ad on screen as a card over the whole
// screen with its format, a countdown and a close button. While a full-screen
// ad covers the game the pointer is the overlay's: the UI under it gets none;
// a banner takes a press on it the same way.
//
// Screen rectangles are in pixels with the origin bottom-left (engine::Rect);
// the pointer comes in window pixels with the origin top-left.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/rect.h"
#include "packages/adnet/ad_network.h"
#include "packages/adnet/ad_size.h"
#include "packages/adnet/ad_types.h"

namespace engine {
class Input;
class RenderBackend;
}  // namespace engine

namespace cargame {

// Pixels per dp: the network's screen (dp, portrait) fitted to the window by
// their shorter sides, since the game runs in landscape. 1 when either size
// is empty.
float ad_density(glm::vec2 screen, int network_width_dp, int network_height_dp);

// A banner of `size` (dp) at its anchored place on the screen.
engine::Rect banner_rect(const adnet::AdSize& size, adnet::AdPosition position, glm::vec2 screen,
                         float density);
std::string banner_label(const adnet::AdSize& size);

// Where a full-screen ad's card and its parts go.
struct FullScreenCardLayout {
    engine::Rect backdrop;
    engine::Rect card;
    engine::Rect title;
    engine::Rect countdown;
    engine::Rect note;
    engine::Rect close_button;
};
FullScreenCardLayout full_screen_card_layout(glm::vec2 screen, float density);

std::string_view full_screen_title(adnet::AdFormat format);
// The whole seconds the countdown shows: a part of a second left counts as one.
int whole_seconds_left(double time_left);
std::string countdown_text(double time_left);
// What the card says under its title.
std::string_view full_screen_note(adnet::AdFormat format);

bool rect_contains(const engine::Rect& rect, glm::vec2 point);
// A window point (origin top-left) on the screen (origin bottom-left).
glm::vec2 window_to_screen(glm::vec2 window_point, glm::vec2 screen);

class AdOverlay {
  public:
    // Draws what the ad network has on screen now; nothing when it has nothing.
    void draw(engine::RenderBackend& backend, glm::vec2 screen) const;
    // True when the pointer this frame is the overlay's: every press while a
    // full-screen ad is on screen or on a banner, and the rest of such a
    // press. A press and release both on the active close button closes the ad.
    bool handle_pointer(const engine::Input& input, glm::vec2 screen);
    // What of the ads on screen takes a tap at `screen_point` (pixels, origin
    // bottom-left), as a few words ("the 320x50 banner at top"); empty: none.
    static std::string ad_under(glm::vec2 screen_point, glm::vec2 screen);

  private:
    enum class Press { None, OnClose, Elsewhere };

    static void draw_banner(engine::RenderBackend& backend, const adnet::PlacedBanner& banner,
                            glm::vec2 screen, float density);
    static void draw_full_screen(engine::RenderBackend& backend,
                                 const adnet::FullScreenShowing& showing, glm::vec2 screen,
                                 float density);
    static float density_now(glm::vec2 screen);
    static bool on_active_close(const std::optional<adnet::FullScreenShowing>& showing,
                                glm::vec2 window_point, glm::vec2 screen);

    Press press_ = Press::None;
};

}  // namespace cargame
