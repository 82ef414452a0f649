/*
 * Keeps the visible entry of seven parallel lists in step with a stored number. The buttons only
 * write the neighbouring number to the preferences; update reads it back each frame, redraws
 * through help and sets which button may be pressed. The preference is therefore the real state,
 * and a value set in index alone lasts only until the next frame.
 */
#include "game/shell/ABC.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/shell/PrefKeys.h"

void ABC::describe(engine::TypeInfo<ABC>& t) {
    t.field("Show", &ABC::Show);
    t.field("Show2", &ABC::Show2);
    t.field("Barp1", &ABC::Barp1);
    t.field("Barp2", &ABC::Barp2);
    t.field("Barp3", &ABC::Barp3);
    t.field("Barp4", &ABC::Barp4);
    t.field("Bar", &ABC::Bar);
    t.field("index", &ABC::index);
    t.field("Next", &ABC::Next);
    t.field("Prev", &ABC::Prev);
    t.static_field("instance", &ABC::instance);
    t.op("help", &ABC::help);
    t.op("AGY", &ABC::AGY);
    t.op("Pachy", &ABC::Pachy);
    t.op("save", &ABC::save);
}

ABC* ABC::find_instance() {
    if (!instance) instance = engine::find_first<ABC>();
    return instance.get();
}

// The comparison with this matters because find_instance may have cached this very object before
// it awoke; without it the object would destroy itself.
void ABC::awake() {
    if (instance && instance.get() != this) {
        engine::destroy(&game_object());
        return;
    }
    instance = this;
    engine::keep_across_loads(&game_object());
}

void ABC::update() {
    index = engine::Prefs::current().get_int(PrefKeys::logos);
    help();
    // These two tests are what keep the number within 0 to 5, since AGY and Pachy do not check the
    // range.
    if (engine::Button* previous = Prev.get()) previous->set_interactable(index != 0);
    if (engine::Button* next = Next.get()) next->set_interactable(index != kLastEntry);
}

void ABC::help() {
    const std::initializer_list<NamedList> lists = {
        {"Show", &Show},   {"Show2", &Show2}, {"Bar", &Bar},     {"Barp1", &Barp1},
        {"Barp2", &Barp2}, {"Barp3", &Barp3}, {"Barp4", &Barp4},
    };
    // All lists are hidden before any entry is shown, so an object that appears in two lists is
    // not hidden again after being shown.
    for (const NamedList& list : lists)
        for (const engine::Ref<engine::GameObject>& entry : *list.second)
            engine::set_active(entry, false);
    report_once(last_fault_, show_entries(lists, index), "ABC on " + game_object().path());
}

void ABC::AGY() {
    index = engine::saturating_add(index, 1);
    engine::Prefs::current().set_int(PrefKeys::logos, index);
}

void ABC::Pachy() {
    index = engine::saturating_add(index, -1);
    engine::Prefs::current().set_int(PrefKeys::logos, index);
}

void ABC::save() {
    engine::Prefs::current().save();
}

// For entry 5, a Show list of six gets its last object shown, while a Bar list of four yields
// "there is no entry 5 to show in Bar (4)". A slot that exists but is unset is skipped without
// being named. Negative entries are ruled out before the cast to an unsigned index.
std::string ABC::show_entries(std::initializer_list<NamedList> lists, int32_t entry) {
    std::string missing;
    for (const auto& [name, list] : lists) {
        if (entry >= 0 && static_cast<size_t>(entry) < list->size()) {
            if (engine::GameObject* o = (*list)[static_cast<size_t>(entry)].get())
                o->set_active(true);
            continue;
        }
        missing += (missing.empty() ? "" : ", ") + std::string(name) + " (" +
                   std::to_string(list->size()) + ")";
    }
    if (missing.empty()) return {};
    return "there is no entry " + std::to_string(entry) + " to show in " + missing;
}

// An empty fault is stored as well, so a fault that clears and later returns is logged again.
void ABC::report_once(std::string& last, const std::string& fault, const std::string& who) {
    if (fault != last && !fault.empty()) engine::Log::error(who + ": " + fault);
    last = fault;
}
