#pragma once
// A six-entry display selector that lives for the whole run: entry `index`
// of each of its seven lists is shown and the others hidden. The shown entry
// is the one stored under "logos", read again every frame, so every scene's
// selector (and logos_loader) follows the same choice. The first selector
// made becomes the instance and survives scene loads; a later one destroys
// its own object.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class ABC : public engine::Behaviour {
    ENGINE_COMPONENT(ABC, engine::Behaviour)
    static void describe(engine::TypeInfo<ABC>& t);

  public:
    using ObjectList = std::vector<engine::Ref<engine::GameObject>>;
    // A list with its field name, for messages.
    using NamedList = std::pair<const char*, const ObjectList*>;

    static constexpr int32_t kLastEntry = 5;

    static inline engine::Ref<ABC> instance;
    // The live selector: the cached one, else the first in the loaded scene
    // (which is then cached); null when there is none.
    static ABC* find_instance();

    ObjectList Show;
    ObjectList Show2;
    ObjectList Barp1;
    ObjectList Barp2;
    ObjectList Barp3;
    ObjectList Barp4;
    ObjectList Bar;
    int32_t index = 0;
    engine::Ref<engine::Button> Next;
    engine::Ref<engine::Button> Prev;

    void awake() override;
    void update() override;

    // Hides every entry of the seven lists, then shows entry `index` of each.
    void help();
    // The next and previous buttons: store the neighbouring entry.
    void AGY();
    void Pachy();
    // Flushes the store.
    void save();

    // Shows entry `entry` of each list, in order; the lists that have no
    // such entry are named in the returned text (empty when all have it).
    static std::string show_entries(std::initializer_list<NamedList> lists, int32_t entry);
    // Logs `fault` as an error of `who` unless it is the fault logged last
    // time (kept in `last`), so a fault seen every frame is one line.
    static void report_once(std::string& last, const std::string& fault, const std::string& who);

  private:
    std::string last_fault_;
};
