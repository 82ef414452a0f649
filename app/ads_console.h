#pragma once
// The console's view of the simulated ad network: `ads <setting> <value>`
// and the expressions ads.requests(<format>), ads.shows(<format>) and
// ads.visible_banners.

namespace cargame {

class QaConsole;

void add_ads_commands(QaConsole& console);

}  // namespace cargame
