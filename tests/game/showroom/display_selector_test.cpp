/*
 * Writes the stored "logos" number, runs frames and reads back which list entries are active, to
 * pin down how the selector, the loader and the companion follow the store. A test first fills
 * `scene` with objects, then go_live() hands it to the world and runs the frame in which the
 * components start. Whatever must be in place before the start, such as a disabled selector or an
 * entry already active, has to be set before that call. `lists` remembers the entries of the
 * component built last, and shown() turns a list into the indices to compare. Several tests run
 * extra frames, so a fault logged per frame instead of once would show in the error count.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/op_binding.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "game/shell/ABC.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/abc2.h"
#include "game/shell/logos_loader.h"
#include "tests/support/game_scene.h"

namespace display_selector_test {

using engine::GameObject;
using engine::LogLevel;
using List = std::vector<GameObject*>;

// Valid indices are 0 to 5; the rows below that use 5 as the last entry and 6 as the first missing
// one depend on this count.
constexpr int kEntries = 6;

// Scenes built in code: a selector (ABC, logos_loader or abc2) on a root
// object whose lists of six entries, all inactive, hang below it.
class DisplaySelector : public gametest::GameScene {
  protected:
    // The entries hang below a holder named after the list and carry their index as name. They
    // start inactive, so an entry found active later was switched on by the component, or by the
    // test itself. The returned pointers do not own anything.
    static List make_list(engine::Scene& in, GameObject* root, const std::string& name,
                          int entries = kEntries) {
        GameObject* holder = in.create_object(name, root);
        List list;
        for (int k = 0; k < entries; ++k) {
            GameObject* entry = in.create_object(std::to_string(k), holder);
            entry->set_active(false);
            list.push_back(entry);
        }
        return list;
    }
    // The components hold their lists as engine::Ref, so the raw pointers are converted here one
    // by one, in the same order.
    static std::vector<engine::Ref<GameObject>> refs(const List& list) {
        return {list.begin(), list.end()};
    }
    // The indices of the active entries.
    static std::vector<int> shown(const List& list) {
        // Looks at each entry's own flag, not at its parents. Indices come out ascending, so
        // entries 0 and 3 active give {0, 3} and compare directly with a literal.
        std::vector<int> on;
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k]->active_self()) on.push_back(static_cast<int>(k));
        return on;
    }

    // An ABC on `name` with its seven lists (`short_show2` entries in Show2)
    // and its two buttons bound to AGY and Pachy.
    ABC* add_selector(engine::Scene& in, const std::string& name, int show2_entries = kEntries) {
        // Each call overwrites `lists`. A test that builds a second selector has to copy the array
        // first if it still wants to check the earlier one.
        GameObject* root = in.create_object(name);
        ABC* selector = root->add_component<ABC>();
        // `names`, `fields` and `lists` share one order: index 1 is Show2 and index 6 is Bar,
        // which the tests use by number.
        const char* names[] = {"Show", "Show2", "Barp1", "Barp2", "Barp3", "Barp4", "Bar"};
        ABC::ObjectList* fields[] = {&selector->Show,  &selector->Show2, &selector->Barp1,
                                     &selector->Barp2, &selector->Barp3, &selector->Barp4,
                                     &selector->Bar};
        for (size_t i = 0; i < 7; ++i) {
            // Only Show2 takes the separate count: with 3 it has entries 0 to 2 while the other
            // six lists still reach 5.
            lists[i] = make_list(in, root, names[i], i == 1 ? show2_entries : kEntries);
            *fields[i] = refs(lists[i]);
        }
        // The operations are bound by name. AGY steps to the next entry and Pachy to the previous
        // one.
        selector->Next = arrow(in, root, "Next", selector, "AGY");
        selector->Prev = arrow(in, root, "Prev", selector, "Pachy");
        return selector;
    }
    static engine::Button* arrow(engine::Scene& in, GameObject* root, const char* name, ABC* target,
                                 const char* op) {
        auto* button = in.create_object(name, root)->add_component<engine::Button>();
        button->on_click().push_back(engine::OpBinding{target, op, {}});
        return button;
    }

    // Hides the base version that takes a scene. `scene` is moved out here, so it serves one call
    // per test, and later scenes are built separately and activated through world().
    void go_live() {
        GameScene::go_live(std::move(scene));
        frame();
    }

    // Every list shows exactly `entry`.
    void expect_only(int entry) const {
        // Comparing with a one-element vector fails both when `entry` is missing and when an
        // earlier entry was left active beside it.
        for (const List& list : lists) EXPECT_EQ(shown(list), std::vector<int>{entry});
    }

    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("Display");
    std::array<List, 7> lists;
};

TEST_F(DisplaySelector, ShowsTheStoredEntryAndItsArrowsStopAtTheEnds) {
    ABC* selector = add_selector(*scene, "Selector");
    go_live();
    struct Row {
        int logos;
        bool prev_usable;
        bool next_usable;
    };
    // The values jump instead of stepping, and include both ends: at 5 Next is unusable, at 0 Prev
    // is.
    const Row rows[] = {{3, true, true}, {5, true, false}, {0, false, true}, {1, true, true}};
    expect_only(0);  // nothing stored yet
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logos);
        prefs().set_int(PrefKeys::logos, row.logos);
        // The selector picks up a changed number during a frame, so the write alone would not show
        // yet.
        frame();
        EXPECT_EQ(selector->index, row.logos);
        expect_only(row.logos);
        EXPECT_EQ(selector->Prev->interactable(), row.prev_usable);
        EXPECT_EQ(selector->Next->interactable(), row.next_usable);
    }
}

TEST_F(DisplaySelector, TheArrowsStoreTheNeighbouringEntryAndSaveFlushesIt) {
    ABC* selector = add_selector(*scene, "Selector");
    go_live();
    prefs().set_int(PrefKeys::logos, 2);
    frame();
    // The click stores 3 at once; the lists follow in the next frame.
    ASSERT_TRUE(selector->Next->click());
    EXPECT_EQ(prefs().get_int(PrefKeys::logos), 3);
    frame();
    expect_only(3);
    // Two clicks without a frame between them: 3 becomes 2, then 1, so the second step has to
    // build on the result of the first.
    ASSERT_TRUE(selector->Prev->click());
    ASSERT_TRUE(selector->Prev->click());
    EXPECT_EQ(prefs().get_int(PrefKeys::logos), 1);
    selector->save();
    // A second store opened on the same file sees what save() has written, not what the running
    // game holds in memory.
    engine::Prefs on_disk(save.path());
    EXPECT_EQ(on_disk.get_int(PrefKeys::logos), 1);
}

TEST_F(DisplaySelector, AnEntryNoListHasIsOneErrorPerFault) {
    add_selector(*scene, "Selector", 3);
    go_live();
    struct Row {
        int logos;
        const char* error;
        std::vector<int> show2;
        std::vector<int> others;
    };
    // Entry 4 exists in the six-entry lists but not in the three-entry Show2, so Show2 goes blank
    // while the others show it. 6 and -1 fit no list and blank them all. The last row repeats the
    // first after the valid 2, because a fault that returns must be reported again.
    const Row rows[] = {
        {4, "ABC on /persistent/Selector: there is no entry 4 to show in Show2 (3)", {}, {4}},
        {6, "there is no entry 6 to show in Show (6), Show2 (3), Bar (6), Barp1 (6)", {}, {}},
        {-1, "there is no entry -1 to show in Show (6)", {}, {}},
        {2, nullptr, {2}, {2}},
        {4, "ABC on /persistent/Selector: there is no entry 4 to show in Show2 (3)", {}, {4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logos);
        log.clear();
        prefs().set_int(PrefKeys::logos, row.logos);
        // Ten frames with the same stored number must leave one error, not ten.
        for (int k = 0; k < 10; ++k) frame();
        if (row.error) {
            EXPECT_TRUE(log.has(LogLevel::Error, row.error));
            EXPECT_EQ(log.count(LogLevel::Error), 1);
        } else {
            EXPECT_EQ(log.count(LogLevel::Error), 0);
        }
        EXPECT_EQ(shown(lists[1]), row.show2);
        EXPECT_EQ(shown(lists[0]), row.others);
        EXPECT_EQ(shown(lists[6]), row.others);
    }
}

TEST_F(DisplaySelector, TheFirstSelectorSurvivesLoadsAndALaterOneDestroysItsOwnObject) {
    ABC* first = add_selector(*scene, "Selector");
    go_live();
    ASSERT_EQ(ABC::instance.get(), first);
    ASSERT_EQ(obj("/persistent/Selector"), &first->game_object());

    auto next_scene = std::make_unique<engine::Scene>("Next Scene");
    // Copied before add_selector() replaces `lists` with those of the second selector.
    const std::array<List, 7> first_lists = lists;
    ABC* copy = add_selector(*next_scene, "Selector Copy");
    // The reference turns false once its component is destroyed; the raw `copy` must not be used
    // after the frame below.
    const engine::Ref<ABC> copy_ref(copy);
    prefs().set_int(PrefKeys::logos, 4);
    world().activate_scene(std::move(next_scene));
    frame();
    EXPECT_FALSE(copy_ref);
    // The whole object goes, not just the component on it.
    EXPECT_EQ(obj("/Selector Copy"), nullptr);
    EXPECT_EQ(ABC::instance.get(), first);
    EXPECT_EQ(ABC::find_instance(), first);
    for (const List& list : first_lists) EXPECT_EQ(shown(list), std::vector<int>{4});
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(DisplaySelector, TheLoaderShowsTheStoredEntryAndNeverHidesOne) {
    GameObject* root = scene->create_object("Loader");
    auto* loader = root->add_component<logos_loader>();
    std::vector<engine::Ref<GameObject>>* fields[] = {
        &loader->show,  &loader->show2, &loader->barp1, &loader->barp2,
        &loader->barp3, &loader->barp4, &loader->bar};
    // Same order as `fields`, so index 6 is bar. Its two entries make a stored 3 out of range for
    // that list alone.
    for (size_t i = 0; i < 7; ++i) {
        lists[i] = make_list(*scene, root, "list" + std::to_string(i), i == 6 ? 2 : kEntries);
        *fields[i] = refs(lists[i]);
    }
    // Switched on by hand to show that the loader leaves it alone: the start adds 0, giving {0,
    // 1}, and a stored 3 later gives {0, 1, 3}.
    lists[0][1]->set_active(true);
    go_live();
    EXPECT_EQ(shown(lists[0]), (std::vector<int>{0, 1}));

    prefs().set_int(PrefKeys::logos, 3);
    for (int k = 0; k < 5; ++k) frame();
    EXPECT_EQ(loader->index, 3);
    EXPECT_EQ(shown(lists[0]), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(shown(lists[5]), (std::vector<int>{0, 3}));
    // bar has two entries only: one error for as long as the entry is stored.
    EXPECT_EQ(shown(lists[6]), std::vector<int>{0});
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.has(LogLevel::Error,
                        "logos_loader on /Loader: there is no entry 3 to show in bar (2)"));
}

TEST_F(DisplaySelector, TheCompanionCopiesIndIntoTheSelectorWhenItStarts) {
    ABC* selector = add_selector(*scene, "Selector");
    scene->create_object("Companion")->add_component<abc2>();
    // A disabled selector does not read "logos" again, so the copy stays.
    selector->set_enabled(false);
    // "Ind" and "logos" differ so that the selector's index tells which of the two was used.
    prefs().set_int(PrefKeys::Ind, 4);
    prefs().set_int(PrefKeys::logos, 1);
    go_live();
    EXPECT_EQ(selector->index, 4);
    expect_only(4);
    frame();
    expect_only(4);

    // Once enabled, the selector reads "logos" again, and the copied 4 gives way to 1.
    selector->set_enabled(true);
    frame();
    EXPECT_EQ(selector->index, 1);
    expect_only(1);
}

TEST_F(DisplaySelector, TheCompanionsIndLastsOneFrameAgainstALiveSelector) {
    ABC* selector = add_selector(*scene, "Selector");
    go_live();
    prefs().set_int(PrefKeys::logos, 2);
    // The selector outlives the scene change, so the new scene needs only the companion.
    auto next_scene = std::make_unique<engine::Scene>("With Companion");
    next_scene->create_object("Companion")->add_component<abc2>();
    world().activate_scene(std::move(next_scene));
    frame();
    EXPECT_EQ(selector->index, 2) << "\"Ind\" is missing: 0, then \"logos\" the same frame";
    expect_only(2);
}

TEST_F(DisplaySelector, ACompanionWithoutASelectorIsOneError) {
    scene->create_object("Companion")->add_component<abc2>();
    go_live();
    // The missing selector is reported when the companion starts, and the later frames must add
    // nothing.
    for (int k = 0; k < 10; ++k) frame();
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(
        log.has(LogLevel::Error, "abc2.start on /Companion: there is no ABC selector to drive"));
}

}  // namespace display_selector_test
