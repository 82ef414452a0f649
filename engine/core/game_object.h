#pragma once
// A named object of a scene: tag, activation, a transform, ordered children
// and the components it owns. Made only by a Scene (or the World at run time).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
  public:
    using Base = void;
    static constexpr const char* kTypeName = "GameObject";
    static void describe(TypeInfo<GameObject>& t);

    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Reparents within the same scene; keeps the world position when asked.
    void set_parent(GameObject* parent, bool keep_world_position = false);
    size_t child_count() const { return children_.size(); }
    // The child at index, or nullptr (with an error) when out of range.
    GameObject* child(size_t index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    // The descendant at a relative path such as "Panel/Button".
    GameObject* find_child(const std::string& relative_path) const;
    // "/Root/Child/Leaf" within its scene.
    std::string path() const;

    Scene* scene() const { return scene_; }

    template <class T>
    T* add_component() {
        auto c = std::make_unique<T>();
        static_cast<Component&>(*c).frame_callbacks_ = Component::frame_callbacks_of<T>();
        return static_cast<T*>(attach(std::move(c), class_of<T>()));
    }
    // Adds a component by class (the content loader's way); nullptr if abstract.
    Component* add_component(const ClassInfo& type);

    template <class T>
    T* get_component() const {
        for (const auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object and its descendants, depth first; inactive ones too when asked.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (T* t = get_component<T>()) return t;
        for (GameObject* c : children_)
            if (c->alive())
                if (T* t = c->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    Component* get_component(const ClassInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class World;

    Component* attach(std::unique_ptr<Component> c, const ClassInfo& type);
    void update_active_in_hierarchy(bool parent_active);

    std::string name_;
    std::string tag_ = "Untagged";
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool has_dead_components_ = false;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

template <class T>
T* Component::get_component() const {
    return game_object_->get_component<T>();
}

// Switches an object held by reference on or off; nothing when it was never
// set or is gone (scene content may leave a panel empty).
inline void set_active(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->set_active(active);
}

}  // namespace engine
