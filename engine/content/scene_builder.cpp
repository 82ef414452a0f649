/*
 * Builds objects from plans in two passes: build_object creates each tree parent first and writes
 * component fields as it goes, then references are resolved once every object exists. Instance
 * numbers recorded on the way let find turn a base and a path into an object.
 */
#include "engine/content/scene_builder.h"

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

namespace engine {

SceneBuilder::SceneBuilder(Scene& scene, ContentReport& report) : scene_(scene), fields_(report) {}

std::vector<GameObject*> SceneBuilder::build(const std::vector<ObjectPlan>& plans,
                                             GameObject* parent) {
    // Components added to a live scene wake at once, before their fields
    // are written; an inactive root keeps the whole tree asleep till then.
    const bool hold = scene_.live();
    std::vector<GameObject*> roots;
    for (const ObjectPlan& plan : plans) roots.push_back(build_object(plan, parent, hold));
    fields_.resolve_references(
        [this](int base, const std::string& path) { return find(base, path); });
    // roots[i] was built from plans[i], so each root now gets its planned state; whatever wakes
    // here finds its references already resolved.
    if (hold)
        for (size_t i = 0; i < roots.size(); ++i) roots[i]->set_active(plans[i].active);
    return roots;
}

GameObject* SceneBuilder::build_object(const ObjectPlan& plan, GameObject* parent,
                                       bool hold_inactive) {
    GameObject* object = scene_.create_object(plan.name, parent);
    object->set_active(hold_inactive ? false : plan.active);
    if (plan.tag) object->set_tag(*plan.tag);
    Transform& t = object->transform();
    t.set_local_position(plan.position);
    t.set_local_rotation(quat_from_euler_degrees(plan.rotation));
    t.set_local_scale(plan.scale);
    for (int instance : plan.instances) instance_roots_[instance] = object;

    for (const ComponentSpec& c : plan.components) {
        Component* component = object->add_component(*c.type);
        // The class could not be created, so its fields have nowhere to go.
        if (!component) continue;
        if (!c.enabled)
            if (auto* behaviour = dynamic_cast<Behaviour*>(component))
                behaviour->set_enabled(false);
        for (const FieldSpec& field : c.fields) fields_.write_field(*component, *c.type, field);
    }
    // Children take their planned state at once: a held root above already keeps them inactive in
    // the hierarchy.
    for (const ObjectPlan& child : plan.children) build_object(child, object, false);
    return object;
}

GameObject* SceneBuilder::find(int base, const std::string& path) const {
    if (base == kSceneRoot) return scene_.find_path(path);
    auto root = instance_roots_.find(base);
    if (root == instance_roots_.end()) return nullptr;
    // "/" is the instance root itself; "/Panel/Button" loses its slash and is searched as
    // "Panel/Button" below it.
    return path == "/" ? root->second : root->second->find_child(path.substr(1));
}

}  // namespace engine
