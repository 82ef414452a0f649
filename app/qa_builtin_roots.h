#pragma once
// The console's own expression roots: obj(path), tag(tag), pref.int/string/has(key),
// time.scale (settable), time.game, time.real, time.frame, scene.name,
// app.quality, app.sleep_timeout, app.opened_url, app.quit_requested.

namespace cargame {

class QaConsole;

void add_builtin_roots(QaConsole& console);

}  // namespace cargame
