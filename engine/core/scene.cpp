/*
 * Owns its game objects in one flat list in creation order; roots and paths are found by scanning
 * it for live objects without a parent.
 */
#include "engine/core/scene.h"

#include "engine/core/world.h"

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::create_object(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name), this);
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    if (parent) raw->set_parent(parent);
    return raw;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->alive() && !o->parent()) out.push_back(o.get());
    return out;
}

GameObject* Scene::find_path(const std::string& path) const {
    // The leading slash is optional: "/A/B/C" looks for root "A" and hands "B/C" to find_child().
    size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    size_t slash = path.find('/', start);
    std::string root_name =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    for (const auto& o : objects_) {
        if (!o->alive() || o->parent() || o->name() != root_name) continue;
        if (slash == std::string::npos) return o.get();
        // The first live root of that name settles the result; a later root with the same name is
        // not tried.
        return o->find_child(path.substr(slash + 1));
    }
    return nullptr;
}

}  // namespace engine
