#pragma once
// Turns the JSON object trees of a scene or prefab file into ObjectPlans:
// checks their shape, finds component classes, places prefabs (their tree
// with the placing object's keys as overrides) and refuses a prefab that
// includes itself. Field values are checked later, when they are written.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/object_plan.h"

namespace engine {

class ContentReport;

class PrefabExpander {
  public:
    // Objects nest at most this deep; deeper trees are refused rather than
    // risking the stack.
    static constexpr int kMaxDepth = 64;

    // The prefab of that name, or nullptr with the reason (unknown, badly
    // named, unreadable).
    using PrefabLookup =
        std::function<const PrefabFile*(const std::string& name, std::string* why)>;

    PrefabExpander(PrefabLookup lookup, ContentReport& report);

    // The root objects of a scene document {"objects": [...]}.
    std::vector<ObjectPlan> expand_scene(const Json& doc, const std::string& file);
    // One prefab on its own, as placed at run time or checked by the validator.
    std::optional<ObjectPlan> expand_prefab(const PrefabFile& prefab);

  private:
    struct Site {
        const std::string* file;
        std::string parent_path;   // "" for root objects
        bool prefab_root = false;  // the root of a prefab file: its path is "/"
        std::string unnamed;       // where to point while the object has no name
        int base = kSceneRoot;
        int depth = 0;
    };

    std::optional<ObjectPlan> expand_object(const Json& j, const Site& site);
    std::optional<ObjectPlan> place_prefab(const Json& name, const Site& site,
                                           const std::string& where);
    void apply_keys(ObjectPlan& plan, const Json& j, const Site& site, const std::string& path);
    void apply_components(ObjectPlan& plan, const Json& list, const Site& site,
                          const std::string& path, size_t from_prefab);
    void apply_component(ComponentSpec& target, const Json& entry, const Site& site,
                         const std::string& path);
    void apply_children(ObjectPlan& plan, const Json& list, const Site& site,
                        const std::string& path, size_t from_prefab);
    static std::string path_of(const Site& site, const std::string& name);
    void error(const Site& site, const std::string& location, const std::string& message);

    PrefabLookup lookup_;
    ContentReport& report_;
    std::vector<std::string> placing_;  // prefabs being expanded, outermost first
    int next_instance_ = kSceneRoot + 1;
};

}  // namespace engine
