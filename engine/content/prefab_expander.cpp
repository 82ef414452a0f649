/*
 * Turns scene and prefab JSON into ObjectPlan trees, without creating game objects. expand_object
 * makes one object: place_prefab first supplies the tree of the prefab it names, then apply_keys
 * lays the entry's own keys over it and sends new children back through expand_object. placing_
 * lists the prefabs now being expanded, which catches cycles, and next_instance_ gives each
 * placement a base number that its field values carry, so their references start from the right
 * root. The plans point into the parsed JSON, which has to outlive them.
 */
#include "engine/content/prefab_expander.h"

#include <algorithm>

#include "engine/content/content_report.h"
#include "engine/core/behaviour.h"
#include "engine/core/type_registry.h"

namespace engine {

namespace {

// Names become path segments, so a "/" would make the object unreachable.
bool usable_name(const Json& name) {
    if (!name.is_string()) return false;
    const std::string& s = name.get_ref<const std::string&>();
    return !s.empty() && s.find('/') == std::string::npos;
}

void read_vec3(const Json& value, glm::vec3& out, std::string* why, bool* ok) {
    float v[3];
    *ok = read_floats(value, 3, "[x, y, z]", v, why);
    // A bad vector leaves `out` alone, so the plan keeps the prefab's value or the default.
    if (*ok) out = glm::vec3(v[0], v[1], v[2]);
}

}  // namespace

PrefabExpander::PrefabExpander(PrefabLookup lookup, ContentReport& report)
    : lookup_(std::move(lookup)), report_(report) {}

void PrefabExpander::error(const Site& site, const std::string& location,
                           const std::string& message) {
    report_.error(*site.file, location, message);
}

// Paths are counted within one file. Under "" or "/" the name Body gives "/Body", under "/Body"
// the name Rim gives "/Body/Rim", and a prefab's root is "/" whatever its name.
std::string PrefabExpander::path_of(const Site& site, const std::string& name) {
    if (site.prefab_root) return "/";
    return (site.parent_path == "/" ? "" : site.parent_path) + "/" + name;
}

std::vector<ObjectPlan> PrefabExpander::expand_scene(const Json& doc, const std::string& file) {
    std::vector<ObjectPlan> roots;
    const std::string shape = "a scene is {\"objects\": [...]}";
    if (!doc.is_object()) {
        report_.error(file, "", shape + found(doc));
        return roots;
    }
    for (const auto& [key, value] : doc.items())
        if (key != "objects")
            report_.error(file, "", "unknown key \"" + key + "\" (" + shape + ")");
    auto objects = doc.find("objects");
    if (objects == doc.end()) {
        report_.error(file, "", shape + ", the \"objects\" list is missing");
        return roots;
    }
    if (!objects->is_array()) {
        report_.error(file, "objects", "expected an array" + found(*objects));
        return roots;
    }
    for (size_t i = 0; i < objects->size(); ++i) {
        // Until an object's name is known its errors use the list position, such as "objects[2]".
        // A rejected object is left out, and the ones after it are still checked.
        Site site{&file, "", false, "objects[" + std::to_string(i) + "]", kSceneRoot, 0};
        if (auto plan = expand_object((*objects)[i], site)) roots.push_back(std::move(*plan));
    }
    return roots;
}

std::optional<ObjectPlan> PrefabExpander::expand_prefab(const PrefabFile& prefab) {
    Site site{&prefab.file, "", true, "/", next_instance_++, 0};
    placing_.push_back(prefab.name);
    std::optional<ObjectPlan> plan = expand_object(prefab.root, site);
    placing_.pop_back();
    if (plan) plan->instances.push_back(site.base);
    return plan;
}

std::optional<ObjectPlan> PrefabExpander::expand_object(const Json& j, const Site& site) {
    if (!j.is_object()) {
        error(site, site.unnamed, "expected an object {\"name\", ...}" + found(j));
        return std::nullopt;
    }
    // Top-level objects have depth 0 and kMaxDepth itself is still allowed. Placing a prefab
    // passes the depth on unchanged; a chain of prefab roots ends through the cycle test in
    // place_prefab instead.
    if (site.depth > kMaxDepth) {
        error(site, site.unnamed,
              "objects are nested more than " + std::to_string(kMaxDepth) + " deep");
        return std::nullopt;
    }
    auto name = j.find("name");
    auto prefab = j.find("prefab");
    const bool named = name != j.end() && usable_name(*name);
    // A bad name is an error even when a prefab could supply one; only a name that is left out
    // falls back to the prefab's.
    if (name != j.end() && !named) {
        error(site, site.unnamed + ".name",
              "expected a non-empty string without \"/\"" + found(*name));
        return std::nullopt;
    }
    if (!named && prefab == j.end()) {
        error(site, site.unnamed, "an object needs a \"name\"");
        return std::nullopt;
    }
    ObjectPlan plan;
    if (named) plan.name = name->get<std::string>();
    if (prefab != j.end()) {
        const std::string where = (named ? path_of(site, plan.name) : site.unnamed) + ".prefab";
        std::optional<ObjectPlan> placed = place_prefab(*prefab, site, where);
        // The placed tree replaces the whole plan, name included, so the entry's own name is set
        // again. When the prefab fails, a named object goes on as an empty plan so that its other
        // keys are still checked; an unnamed one has no path for its errors and is dropped.
        if (placed) {
            plan = std::move(*placed);
            if (named) plan.name = name->get<std::string>();
        } else if (!named) {
            return std::nullopt;
        }
    }
    apply_keys(plan, j, site, path_of(site, plan.name));
    return plan;
}

std::optional<ObjectPlan> PrefabExpander::place_prefab(const Json& name, const Site& site,
                                                       const std::string& where) {
    if (!name.is_string()) {
        error(site, where, "expected a prefab name" + found(name));
        return std::nullopt;
    }
    const std::string& prefab = name.get_ref<const std::string&>();
    auto first = std::find(placing_.begin(), placing_.end(), prefab);
    if (first != placing_.end()) {
        // If A places B and B places A again, placing_ holds A, B and the message shows "A -> B ->
        // A". Starting at the first match leaves out the prefabs that merely lead into the loop.
        std::string chain;
        for (auto it = first; it != placing_.end(); ++it) chain += *it + " -> ";
        error(site, where, "prefab \"" + prefab + "\" includes itself (" + chain + prefab + ")");
        return std::nullopt;
    }
    std::string why;
    const PrefabFile* file = lookup_(prefab, &why);
    if (!file) {
        error(site, where, why);
        return std::nullopt;
    }
    Site inner{&file->file, "", true, "/", next_instance_++, site.depth};
    // The name is on the stack only while its tree is expanded, so the same prefab may be placed
    // again next to this one.
    placing_.push_back(prefab);
    std::optional<ObjectPlan> plan = expand_object(file->root, inner);
    placing_.pop_back();
    // When a prefab's root is itself a placed prefab, the inner number is added first: with base 5
    // for A and 6 for the B at its root, `instances` ends as {6, 5}, and references from either
    // file can start at this object.
    if (plan) plan->instances.push_back(inner.base);
    return plan;
}

void PrefabExpander::apply_keys(ObjectPlan& plan, const Json& j, const Site& site,
                                const std::string& path) {
    // Components and children present now came from a prefab: entries that
    // match them are overrides, the rest are added.
    const size_t prefab_components = plan.components.size();
    const size_t prefab_children = plan.children.size();
    for (const auto& [key, value] : j.items()) {
        std::string why;
        bool ok = true;
        if (key == "name" || key == "prefab") {
            continue;
        } else if (key == "tag") {
            ok = value.is_string();
            if (ok)
                plan.tag = value.get<std::string>();
            else
                why = "expected string" + found(value);
        } else if (key == "active") {
            ok = value.is_boolean();
            if (ok)
                plan.active = value.get<bool>();
            else
                why = "expected bool" + found(value);
        } else if (key == "position") {
            read_vec3(value, plan.position, &why, &ok);
        } else if (key == "rotation") {
            read_vec3(value, plan.rotation, &why, &ok);
        } else if (key == "scale") {
            read_vec3(value, plan.scale, &why, &ok);
        } else if (key == "components" || key == "children") {
            ok = value.is_array();
            if (!ok)
                why = "expected an array" + found(value);
            else if (key == "components")
                apply_components(plan, value, site, path, prefab_components);
            else
                apply_children(plan, value, site, path, prefab_children);
        } else {
            error(site, path, "unknown key \"" + key + "\"");
        }
        if (!ok) error(site, path + "." + key, why);
    }
}

void PrefabExpander::apply_components(ObjectPlan& plan, const Json& list, const Site& site,
                                      const std::string& path, size_t from_prefab) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string where = path + ".components[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            error(site, where, "expected a component {\"type\", ...}" + found(entry));
            continue;
        }
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            error(site, where, "a component needs a \"type\" string");
            continue;
        }
        const std::string& type_name = type->get_ref<const std::string&>();
        const ClassInfo* cls = TypeRegistry::instance().find(type_name);
        if (!cls) {
            error(site, path + "#" + type_name, "unknown type \"" + type_name + "\"");
            continue;
        }
        if (!cls->is_a(class_of<Component>()) || !cls->can_create()) {
            error(site, path + "#" + type_name,
                  type_name + " cannot be added to an object (not a component, or abstract)");
            continue;
        }
        // With two prefab components Body and Wheel, the entries Wheel, Horn, Horn override index
        // 1 and then append two separate Horns, as the search stops at index 2. `end` is worked
        // out anew in each turn because push_back may move the vector's storage.
        auto end = plan.components.begin() + static_cast<std::ptrdiff_t>(from_prefab);
        auto same = std::find_if(plan.components.begin(), end,
                                 [cls](const ComponentSpec& c) { return c.type == cls; });
        ComponentSpec* target = nullptr;
        if (same != end) {
            target = &*same;
        } else {
            plan.components.push_back(ComponentSpec{cls, true, {}});
            target = &plan.components.back();
        }
        apply_component(*target, entry, site, path);
    }
}

void PrefabExpander::apply_component(ComponentSpec& target, const Json& entry, const Site& site,
                                     const std::string& path) {
    const std::string at = path + "#" + target.type->name();
    for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
            if (!value.is_boolean()) {
                error(site, at + ".enabled", "expected bool" + found(value));
            } else if (!value.get<bool>() && !target.type->is_a(class_of<Behaviour>())) {
                error(site, at + ".enabled",
                      target.type->name() + " is not a Behaviour and cannot be disabled");
            } else {
                target.enabled = value.get<bool>();
            }
        } else if (key == "fields") {
            if (!value.is_object()) {
                error(site, at + ".fields",
                      "expected an object {\"field\": value, ...}" + found(value));
                continue;
            }
            for (const auto& [field, field_value] : value.items()) {
                // The origin names the file that wrote this value, not the one that placed the
                // component. A scene's override of a prefab field therefore has its references
                // counted from the scene root.
                FieldSpec f{field, &field_value, SpecOrigin{*site.file, path, site.base}};
                auto same = std::find_if(target.fields.begin(), target.fields.end(),
                                         [&f](const FieldSpec& s) { return s.name == f.name; });
                // An override replaces the whole value together with its origin. Nothing is
                // merged: {"x": 5} over the prefab's {"x": 1, "y": 2} leaves y unset by content.
                if (same != target.fields.end())
                    *same = std::move(f);
                else
                    target.fields.push_back(std::move(f));
            }
        } else {
            error(site, at, "unknown key \"" + key + "\"");
        }
    }
}

void PrefabExpander::apply_children(ObjectPlan& plan, const Json& list, const Site& site,
                                    const std::string& path, size_t from_prefab) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        Site child{site.file, path,          false, path + ".children[" + std::to_string(i) + "]",
                   site.base, site.depth + 1};
        // A named entry without a prefab of its own that matches a child
        // from the prefab overrides it; anything else is a new child.
        if (entry.is_object() && !entry.contains("prefab")) {
            auto name = entry.find("name");
            // An unusable name matches nothing here and goes on to expand_object, which reports
            // it.
            if (name != entry.end() && usable_name(*name)) {
                auto end = plan.children.begin() + static_cast<std::ptrdiff_t>(from_prefab);
                auto same = std::find_if(plan.children.begin(), end, [&name](const ObjectPlan& c) {
                    return c.name == name->get_ref<const std::string&>();
                });
                if (same != end) {
                    // Overriding recurses with the child's own component and child counts, so it
                    // works the same way at deeper levels. The path is that of the overriding
                    // file: "/Car/Body" in a scene, where the prefab's own fields say "/Body".
                    apply_keys(*same, entry, child, path_of(child, same->name));
                    continue;
                }
            }
        }
        if (auto c = expand_object(entry, child)) plan.children.push_back(std::move(*c));
    }
}

}  // namespace engine
