#pragma once
// The console's own commands: boot, load, run, frames, step, until, call,
// set, print, expect, log, click, pref, background, foreground, quit.

namespace cargame {

class QaConsole;

void add_builtin_commands(QaConsole& console);

}  // namespace cargame
