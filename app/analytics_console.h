#pragma once
// The console's view of the analytics service: `analytics status
// available|<word>` and analytics.events(<name>).

namespace cargame {

class QaConsole;

void add_analytics_commands(QaConsole& console);

}  // namespace cargame
