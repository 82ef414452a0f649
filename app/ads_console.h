#pragma once
// The console's view of the simulated ad network: `ads <setting> <value>`
// and the expressions ads.requests(<format>), ads.shows(<format>),
// ads.visible_banners and ads.consent_forms (consent forms put on screen).

namespace cargame {

class QaConsole;

void add_ads_commands(QaConsole& console);

}  // namespace cargame
