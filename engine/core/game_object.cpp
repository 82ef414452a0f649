/*
 * Keeps the object tree, its activation state and its components, and reports changes to the world
 * only when the scene is live. active_in_hierarchy_ is stored rather than computed on demand:
 * set_active and set_parent both refresh it down the subtree and notify the world once, for the
 * top object, if its own value changed.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

void GameObject::describe(TypeInfo<GameObject>& t) {
    t.property<bool>("active", &GameObject::active_self, &GameObject::set_active);
    t.read_only<bool>("active_in_hierarchy", &GameObject::active_in_hierarchy);
    t.property<std::string>("name", &GameObject::name, &GameObject::set_name);
    t.property<std::string>("tag", &GameObject::tag, &GameObject::set_tag);
    t.property<glm::vec3>(
        "position", [](const GameObject& o) { return o.transform().position(); },
        [](GameObject& o, glm::vec3 p) { o.transform().set_position(p); });
    t.read_only<int32_t>("child_count",
                         [](const GameObject& o) { return static_cast<int32_t>(o.child_count()); });
    t.read_only<Ref<GameObject>>("parent",
                                 [](const GameObject& o) { return Ref<GameObject>(o.parent()); });
}

GameObject::GameObject(std::string name, Scene* scene)
    : name_(std::move(name)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::set_active(bool active) {
    if (active == active_self_) return;
    active_self_ = active;
    // A root counts as having an active parent. Under an inactive parent, switching this object
    // changes only its own flag: active_in_hierarchy_ is false before and after, so the world
    // hears nothing.
    bool parent_active = !parent_ || parent_->active_in_hierarchy_;
    bool was = active_in_hierarchy_;
    update_active_in_hierarchy(parent_active);
    if (was != active_in_hierarchy_ && alive() && scene_ && scene_->live())
        scene_->world()->on_object_activation(*this, active_in_hierarchy_);
}

void GameObject::update_active_in_hierarchy(bool parent_active) {
    // Both flags must be true, so a child switched off itself stays inactive when its parent comes
    // on.
    active_in_hierarchy_ = parent_active && active_self_;
    for (const auto& c : components_) c->in_active_object_ = active_in_hierarchy_;
    for (GameObject* c : children_) c->update_active_in_hierarchy(active_in_hierarchy_);
}

void GameObject::set_parent(GameObject* parent, bool keep_world_position) {
    if (parent == parent_) return;
    if (parent && (!parent->alive() || parent->scene_ != scene_)) {
        Log::error("set_parent: " + name_ + " cannot move under " + parent->name() +
                   " (destroyed or in another scene)");
        return;
    }
    // Walks up from the new parent; meeting this object would mean a loop, in which path and the
    // recursive activation update would never end.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::error("set_parent: " + name_ + " cannot become a child of its own descendant");
            return;
        }
    // Read before the links change, because afterwards they would be worked out from the new
    // parent. Scale is not kept.
    glm::vec3 world_pos = transform_.position();
    glm::quat world_rot = transform_.rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    transform_.note_reparented();
    if (keep_world_position) {
        transform_.set_position(world_pos);
        transform_.set_rotation(world_rot);
    }
    bool was = active_in_hierarchy_;
    update_active_in_hierarchy(!parent_ || parent_->active_in_hierarchy_);
    if (was != active_in_hierarchy_ && scene_ && scene_->live())
        scene_->world()->on_object_activation(*this, active_in_hierarchy_);
}

GameObject* GameObject::child(size_t index) const {
    if (index >= children_.size()) {
        Log::error("child: " + name_ + " has " + std::to_string(children_.size()) +
                   " children; index " + std::to_string(index) + " is out of range");
        return nullptr;
    }
    return children_[index];
}

// For "Panel/Button" the first pass takes "Panel" and the second, from index 6, "Button". Empty
// parts are skipped, so "" gives this object and a leading slash does no harm. Among living
// children of the same name the first wins, active or not.
GameObject* GameObject::find_child(const std::string& relative_path) const {
    const GameObject* at = this;
    size_t start = 0;
    while (at && start <= relative_path.size()) {
        size_t slash = relative_path.find('/', start);
        std::string part = relative_path.substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const GameObject* next = nullptr;
            for (GameObject* c : at->children_)
                if (c->alive() && c->name_ == part) {
                    next = c;
                    break;
                }
            at = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    std::string p;
    // Built from the leaf upwards: "/Leaf", then "/Child/Leaf", then "/Root/Child/Leaf".
    for (const GameObject* o = this; o; o = o->parent_) p = "/" + o->name_ + p;
    if (scene_ && scene_->name() == World::kPersistentSceneName) p = "/persistent" + p;
    return p;
}

Component* GameObject::add_component(const ClassInfo& type) {
    if (!type.can_create()) {
        Log::error("add_component: " + type.name() +
                   " cannot be created (abstract or not a component)");
        return nullptr;
    }
    return attach(type.create(), type);
}

Component* GameObject::attach(std::unique_ptr<Component> c, const ClassInfo&) {
    Component* raw = c.get();
    // Owner and activity are set before the world is told, since in a live scene the component may
    // wake inside on_component_added.
    raw->game_object_ = this;
    raw->in_active_object_ = active_in_hierarchy_;
    components_.push_back(std::move(c));
    if (alive() && scene_ && scene_->live()) scene_->world()->on_component_added(*raw);
    return raw;
}

Component* GameObject::get_component(const ClassInfo& type) const {
    // The first match in the order of adding wins; destroyed components still in the list are
    // passed over.
    for (const auto& c : components_)
        if (c->alive() && c->class_info().is_a(type)) return c.get();
    return nullptr;
}

}  // namespace engine
