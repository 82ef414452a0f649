/*
 * Draws the ad network's banners and full-screen ad over the game and takes the pointer when a
 * press lands on them. Drawing and hit testing both read adnet::AdNetwork::instance() and share
 * banner_rect and full_screen_card_layout, so the area that reacts matches the area drawn. Sizes
 * begin in dp and become pixels through the density worked out from the screen and the network's
 * config. The one piece of state is press_, which carries a press from the frame it began in to
 * its release.
 */
#include "app/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/color.h"
#include "engine/input/input.h"
#include "engine/render/render_backend.h"
#include "engine/render/ui_draw.h"

namespace cargame {

namespace {

// Sizes of the card and its parts, in dp.
constexpr float kAdCardMargin = 16;
constexpr float kAdCloseSide = 32;
constexpr float kAdCloseInset = 8;
// Used twice: as the note's side padding and as the gap between the title and the close button.
constexpr float kAdTextPadding = 16;
constexpr float kAdLineHeight = 40;
// Measured down from the card's top edge to the top of the title line; kAdNoteBottom is measured
// up from the card's bottom edge.
constexpr float kAdTitleTop = 24;
constexpr float kAdNoteBottom = 24;

constexpr float kAdBannerTextSize = 12;
constexpr float kAdTitleTextSize = 24;
constexpr float kAdCountdownTextSize = 20;
constexpr float kAdNoteTextSize = 14;
constexpr float kAdCloseTextSize = 20;

constexpr engine::Color kAdBannerFill{0.86f, 0.86f, 0.86f, 1};
constexpr engine::Color kAdBannerBorder{0.45f, 0.45f, 0.45f, 1};
constexpr engine::Color kAdBannerText{0.2f, 0.2f, 0.2f, 1};
constexpr engine::Color kAdBackdrop{0, 0, 0, 0.8f};
constexpr engine::Color kAdCard{1, 1, 1, 1};
constexpr engine::Color kAdCardText{0.1f, 0.1f, 0.1f, 1};
constexpr engine::Color kAdNoteText{0.35f, 0.35f, 0.35f, 1};
// Fill and text change together with can_close, so the button looks pressable just when
// on_active_close accepts a press.
constexpr engine::Color kAdCloseActive{0.15f, 0.15f, 0.15f, 1};
constexpr engine::Color kAdCloseActiveText{1, 1, 1, 1};
constexpr engine::Color kAdCloseInactive{0.85f, 0.85f, 0.85f, 1};
constexpr engine::Color kAdCloseInactiveText{0.6f, 0.6f, 0.6f, 1};

// Rounds to the nearest pixel, so 14 dp at density 1.25 is 17.5 and gives 18. The floor of 1 keeps
// a tiny density from asking for text of size 0.
int32_t overlay_text_size(float dp, float density) {
    return std::max(1, static_cast<int32_t>(std::lround(dp * density)));
}

engine::TextStyle overlay_style(float dp, float density, engine::Color color, bool bold = false) {
    return engine::TextStyle{bold, false, overlay_text_size(dp, density), color};
}

void draw_overlay_text(engine::RenderBackend& backend, const engine::Rect& rect, std::string text,
                       const engine::TextStyle& text_style, engine::TextAlignment alignment) {
    backend.draw_ui_text(
        engine::UiTextDraw{rect, {engine::TextRun{std::move(text), text_style}}, alignment});
}

// `rect` shrunk by `by` on every side, never below an empty rectangle.
engine::Rect inset_rect(const engine::Rect& rect, float by) {
    // Limiting the inset to half the side stops the width and height from going negative: a 10
    // wide rectangle inset by 16 gives dx 5 and width 0, at its old centre.
    const float dx = std::min(by, rect.width / 2);
    const float dy = std::min(by, rect.height / 2);
    return {rect.x + dx, rect.y + dy, rect.width - 2 * dx, rect.height - 2 * dy};
}

float rect_top(const engine::Rect& rect) {
    return rect.y + rect.height;
}

}  // namespace

// A 1280x720 window with a 360x640 dp network screen gives 720 / 360 = 2, whichever way round
// either of them is.
float ad_density(glm::vec2 screen, int network_width_dp, int network_height_dp) {
    const float screen_short = std::min(screen.x, screen.y);
    const int network_short = std::min(network_width_dp, network_height_dp);
    // Written as a negated comparison so that a NaN side falls back to 1 as well; the second test
    // also guards the division.
    if (!(screen_short > 0) || network_short <= 0) return 1;
    return screen_short / static_cast<float>(network_short);
}

// Anchors are worked out bottom-left up, so the upper row subtracts the height. A 320x50 dp banner
// at Top, density 2, on 1280x720 is 640x100 at x (1280 - 640) / 2 = 320, y 720 - 100 = 620. A
// banner wider than the screen gets a negative centre_x and hangs over both sides equally.
engine::Rect banner_rect(const adnet::AdSize& size, adnet::AdPosition position, glm::vec2 screen,
                         float density) {
    const float w = static_cast<float>(size.width()) * density;
    const float h = static_cast<float>(size.height()) * density;
    const float left = 0;
    const float centre_x = (screen.x - w) / 2;
    const float right = screen.x - w;
    const float bottom = 0;
    const float centre_y = (screen.y - h) / 2;
    const float upper = screen.y - h;
    using adnet::AdPosition;
    switch (position) {
        case AdPosition::Top:
            return {centre_x, upper, w, h};
        case AdPosition::Bottom:
            return {centre_x, bottom, w, h};
        case AdPosition::TopLeft:
            return {left, upper, w, h};
        case AdPosition::TopRight:
            return {right, upper, w, h};
        case AdPosition::BottomLeft:
            return {left, bottom, w, h};
        case AdPosition::BottomRight:
            return {right, bottom, w, h};
        // Leaves the switch for the centred rectangle below, which also serves a value outside the
        // enum.
        case AdPosition::Center:
            break;
    }
    return {centre_x, centre_y, w, h};
}

std::string banner_label(const adnet::AdSize& size) {
    return "Test ad \u00b7 " + size.to_string();
}

// Everything hangs off the card, which is the screen less its margin. On 1280x720 at density 2 the
// card is 1216x656 at (32, 32), and the 64 pixel close button sits at x 1248 - 80 = 1168, y 688 -
// 80 = 608. Both draw_full_screen and on_active_close call this, so moving a part here moves its
// hit area too.
FullScreenCardLayout full_screen_card_layout(glm::vec2 screen, float density) {
    const auto px = [density](float dp) { return dp * density; };
    FullScreenCardLayout layout;
    layout.backdrop = {0, 0, screen.x, screen.y};
    layout.card = inset_rect(layout.backdrop, px(kAdCardMargin));
    const engine::Rect& card = layout.card;
    layout.close_button = {card.x + card.width - px(kAdCloseInset + kAdCloseSide),
                           rect_top(card) - px(kAdCloseInset + kAdCloseSide), px(kAdCloseSide),
                           px(kAdCloseSide)};
    // The title keeps clear of the close button on both sides, so it stays centred.
    const float text_margin = px(kAdCloseInset + kAdCloseSide + kAdTextPadding);
    // The margin is 8 + 32 + 16 = 56 dp on each side. On a narrow card twice that may exceed the
    // width, so the width stops at 0 instead of going negative.
    layout.title = {card.x + text_margin, rect_top(card) - px(kAdTitleTop + kAdLineHeight),
                    std::max(0.0f, card.width - 2 * text_margin), px(kAdLineHeight)};
    layout.countdown = {card.x, card.y + (card.height - px(kAdLineHeight)) / 2, card.width,
                        px(kAdLineHeight)};
    layout.note = {card.x + px(kAdTextPadding), card.y + px(kAdNoteBottom),
                   std::max(0.0f, card.width - 2 * px(kAdTextPadding)), px(kAdLineHeight)};
    return layout;
}

// The views point at string literals and stay valid after the call. Banner shares the final return
// with values outside the enum.
std::string_view full_screen_title(adnet::AdFormat format) {
    switch (format) {
        case adnet::AdFormat::Interstitial:
            return "Interstitial";
        case adnet::AdFormat::AppOpen:
            return "App open";
        case adnet::AdFormat::Rewarded:
            return "Rewarded";
        case adnet::AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
        case adnet::AdFormat::Banner:
            break;
    }
    return "Banner";
}

int whole_seconds_left(double time_left) {
    if (!(time_left > 0)) return 0;
    // A hair over a whole second from adding up frame steps still reads as that second.
    return static_cast<int>(std::ceil(time_left - 1e-6));
}

std::string countdown_text(double time_left) {
    return "Ad ends in " + std::to_string(whole_seconds_left(time_left)) + " s";
}

std::string_view full_screen_note(adnet::AdFormat format) {
    if (format == adnet::AdFormat::Rewarded || format == adnet::AdFormat::RewardedInterstitial)
        return "Test ad \u00b7 the reward is paid only when you watch to the end";
    return "Test ad";
}

// The left and bottom edges belong to the rectangle, the right and top ones do not, so a point on
// an edge shared by two rectangles is in one of them and an empty rectangle contains nothing.
bool rect_contains(const engine::Rect& rect, glm::vec2 point) {
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
           point.y < rect.y + rect.height;
}

// Only y flips: in a 720 high window y 100 becomes 620. Pointer positions must pass through here
// before they meet any rectangle of this overlay.
glm::vec2 window_to_screen(glm::vec2 window_point, glm::vec2 screen) {
    return {window_point.x, screen.y - window_point.y};
}

void AdOverlay::draw(engine::RenderBackend& backend, glm::vec2 screen) const {
    const adnet::AdNetwork& network = adnet::AdNetwork::instance();
    const float density = density_now(screen);
    for (const adnet::PlacedBanner& banner : network.banners_on_screen())
        draw_banner(backend, banner, screen, density);
    // Comes after the banners so that the backdrop and the card cover them.
    if (const auto showing = network.full_screen_showing())
        draw_full_screen(backend, *showing, screen, density);
}

bool AdOverlay::handle_pointer(const engine::Input& input, glm::vec2 screen) {
    adnet::AdNetwork& network = adnet::AdNetwork::instance();
    bool taken = false;
    for (const engine::PointerEvent& event : input.pointer_events()) {
        // Read again for each event, because a release earlier in the same list may have closed
        // the ad.
        const auto showing = network.full_screen_showing();
        if (event.down) {
            // A banner takes the finger as a real one would; it opens nothing here.
            if (!showing && ad_under(window_to_screen(event.position, screen), screen).empty())
                continue;
            // While a full-screen ad shows, a press outside its close button is still recorded, as
            // Elsewhere; so is a press on a banner. Its release is then swallowed without closing
            // anything.
            press_ = on_active_close(showing, event.position, screen) ? Press::OnClose
                                                                      : Press::Elsewhere;
            taken = true;
            continue;
        }
        // A press that began on an ad stays the overlay's to its release,
        // even when the ad has gone meanwhile.
        if (press_ == Press::None) continue;
        // The button is tested again at the release, so sliding off it cancels the close, and an
        // ad that has gone or cannot be closed makes this false.
        const bool close =
            press_ == Press::OnClose && on_active_close(showing, event.position, screen);
        // Cleared for every release that gets this far, closing or not, so the next press starts
        // from None.
        press_ = Press::None;
        taken = true;
        if (close) network.close_full_screen();
    }
    // The pointer is claimed even in frames without events, while a press is held or a full-screen
    // ad shows. taken covers the frame in which the ad closes, so the closing release does not
    // also reach the UI underneath.
    return taken || press_ != Press::None || network.full_screen_showing().has_value();
}

std::string AdOverlay::ad_under(glm::vec2 screen_point, glm::vec2 screen) {
    const adnet::AdNetwork& network = adnet::AdNetwork::instance();
    // The full-screen ad answers for every point, without a hit test, so banners beneath it are
    // never reported. handle_pointer relies on the text being non-empty whenever an ad is hit.
    if (const auto showing = network.full_screen_showing())
        return "the full-screen ad (" + std::string(full_screen_title(showing->format)) + ")";
    const float density = density_now(screen);
    // Where banners overlap, the first in the network's order is the one named.
    for (const adnet::PlacedBanner& banner : network.banners_on_screen())
        if (rect_contains(banner_rect(banner.size, banner.position, screen, density), screen_point))
            return "the " + banner.size.to_string() + " banner at " +
                   std::string(adnet::position_name(banner.position));
    return {};
}

void AdOverlay::draw_banner(engine::RenderBackend& backend, const adnet::PlacedBanner& banner,
                            glm::vec2 screen, float density) {
    const engine::Rect rect = banner_rect(banner.size, banner.position, screen, density);
    backend.draw_ui_rect(rect, kAdBannerBorder);
    // The border is what remains visible of the darker rectangle once the fill is painted inside
    // it. It is a whole number of pixels and at least 1, so it does not vanish at a low density.
    const float border = std::max(1.0f, std::round(density));
    backend.draw_ui_rect(inset_rect(rect, border), kAdBannerFill);
    draw_overlay_text(backend, rect, banner_label(banner.size),
                      overlay_style(kAdBannerTextSize, density, kAdBannerText),
                      engine::TextAlignment::MiddleCenter);
}

void AdOverlay::draw_full_screen(engine::RenderBackend& backend,
                                 const adnet::FullScreenShowing& showing, glm::vec2 screen,
                                 float density) {
    const FullScreenCardLayout layout = full_screen_card_layout(screen, density);
    // Painted back to front: the backdrop, the card, then the texts and the button on top of it.
    backend.draw_ui_rect(layout.backdrop, kAdBackdrop);
    backend.draw_ui_rect(layout.card, kAdCard);
    draw_overlay_text(backend, layout.title, std::string(full_screen_title(showing.format)),
                      overlay_style(kAdTitleTextSize, density, kAdCardText, true),
                      engine::TextAlignment::MiddleCenter);
    draw_overlay_text(backend, layout.countdown, countdown_text(showing.time_left),
                      overlay_style(kAdCountdownTextSize, density, kAdCardText),
                      engine::TextAlignment::MiddleCenter);
    draw_overlay_text(backend, layout.note, std::string(full_screen_note(showing.format)),
                      overlay_style(kAdNoteTextSize, density, kAdNoteText),
                      engine::TextAlignment::MiddleCenter);
    backend.draw_ui_rect(layout.close_button,
                         showing.can_close ? kAdCloseActive : kAdCloseInactive);
    draw_overlay_text(
        backend, layout.close_button, "X",
        overlay_style(kAdCloseTextSize, density,
                      showing.can_close ? kAdCloseActiveText : kAdCloseInactiveText, true),
        engine::TextAlignment::MiddleCenter);
}

// Takes the screen size from the network's config at each call, so drawing and hit testing follow
// a changed config without any cached value to refresh.
float AdOverlay::density_now(glm::vec2 screen) {
    const adnet::NetworkConfig config = adnet::AdNetwork::instance().config();
    return ad_density(screen, config.screen_width, config.screen_height);
}

bool AdOverlay::on_active_close(const std::optional<adnet::FullScreenShowing>& showing,
                                glm::vec2 window_point, glm::vec2 screen) {
    // This test must come first: it guards the dereference and makes an inactive button count as
    // any other part of the ad.
    if (!showing || !showing->can_close) return false;
    const engine::Rect button = full_screen_card_layout(screen, density_now(screen)).close_button;
    return rect_contains(button, window_to_screen(window_point, screen));
}

}  // namespace cargame
