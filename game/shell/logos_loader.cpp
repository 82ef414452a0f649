/*
 * Every frame the stored index is read and the seven lists, each paired with its field name, go to
 * ABC::show_entries, which answers with a fault text.
 */
#include "game/shell/logos_loader.h"

#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "game/shell/ABC.h"
#include "game/shell/PrefKeys.h"

void logos_loader::describe(engine::TypeInfo<logos_loader>& t) {
    t.field("show", &logos_loader::show);
    t.field("show2", &logos_loader::show2);
    t.field("barp1", &logos_loader::barp1);
    t.field("barp2", &logos_loader::barp2);
    t.field("barp3", &logos_loader::barp3);
    t.field("barp4", &logos_loader::barp4);
    t.field("bar", &logos_loader::bar);
    t.field("index", &logos_loader::index);
}

void logos_loader::update() {
    // Overwrites any index set through the field, and lets a changed preference take effect on the
    // next update.
    index = engine::Prefs::current().get_int(PrefKeys::logos);
    const std::string fault = ABC::show_entries({{"show", &show},
                                                 {"show2", &show2},
                                                 {"bar", &bar},
                                                 {"barp1", &barp1},
                                                 {"barp2", &barp2},
                                                 {"barp3", &barp3},
                                                 {"barp4", &barp4}},
                                                index);
    // last_fault_ is kept on the component between frames, so each loader has its own record of
    // what was reported.
    ABC::report_once(last_fault_, fault, "logos_loader on " + game_object().path());
}
