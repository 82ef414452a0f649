#pragma once
// Fills the QA console's tables: its own commands and expression roots, then
// those of each package (one call each) as the packages arrive.

namespace cargame {

class QaConsole;

void install_console_commands(QaConsole& console);

}  // namespace cargame
