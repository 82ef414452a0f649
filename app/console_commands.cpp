/*
 * Gives a QA console its commands and expression roots by passing it to each area's add function
 * in turn; another area's function would be called here too.
 */
#include "app/console_commands.h"

#include "app/ads_console.h"
#include "app/analytics_console.h"
#include "app/autopilot_console.h"
#include "app/qa_builtin_commands.h"
#include "app/qa_builtin_roots.h"
#include "app/vehicle_console.h"

namespace cargame {

void install_console_commands(QaConsole& console) {
    add_builtin_commands(console);
    add_builtin_roots(console);
    add_vehicle_commands(console);
    add_autopilot_commands(console);
    add_ads_commands(console);
    add_analytics_commands(console);
}

}  // namespace cargame
