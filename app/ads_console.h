#pragma once
// The console's view of the simulated ad network: `ads <setting> <value>`,
// `ads close` (the player presses the full-screen ad's close button) and the
// expressions ads.requests(<format>), ads.shows(<format>),
// ads.visible_banners, ads.consent_forms (consent forms put on screen), and
// ads.full_screen, ads.time_left, ads.can_close of the full-screen ad on
// screen (null when none is).

namespace cargame {

class QaConsole;

void add_ads_commands(QaConsole& console);

}  // namespace cargame
