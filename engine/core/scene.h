#pragma once
// A scene owns its game objects, kept in creation order (the file order for
// scenes read from content). A scene is built first, then made live by the
// World, which delivers awake and on_enable in that order.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class World;

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    World* world() const { return world_; }
    bool live() const { return world_ != nullptr; }

    // A new object at the end of the creation order, under `parent` if given.
    GameObject* create_object(std::string name, GameObject* parent = nullptr);

    // Root objects in order (dead ones skipped).
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // "/Root/Child" from this scene's root; nullptr when absent.
    GameObject* find_path(const std::string& path) const;

  private:
    friend class World;
    friend class GameObject;

    std::string name_;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    bool has_dead_objects_ = false;
};

}  // namespace engine
