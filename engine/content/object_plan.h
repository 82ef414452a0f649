#pragma once
// Object trees of a scene or prefab once prefabs are expanded and overrides
// applied, before anything is built. Each field value remembers where it was
// written: for the error lines, and because references written inside a
// prefab file are relative to that prefab's root.

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>
#include "engine/content/content_json.h"

namespace engine {

class ClassInfo;

// The prefab instance whose root a reference starts from; kSceneRoot for
// values written in the scene file itself.
constexpr int kSceneRoot = 0;

struct SpecOrigin {
    std::string file;         // as shown in error lines
    std::string object_path;  // the object's path within that file
    int base = kSceneRoot;
};

// Values point into the parsed documents, which outlive the build: deep
// JSON is never copied.
struct FieldSpec {
    std::string name;
    const Json* value = nullptr;
    SpecOrigin origin;
};

struct ComponentSpec {
    const ClassInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldSpec> fields;
};

struct ObjectPlan {
    std::string name;
    std::optional<std::string> tag;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 scale{1.0f};
    // Set on the root of a placed prefab: the instances its references start
    // from (more than one when a prefab's root is itself a placed prefab).
    std::vector<int> instances;
    std::vector<ComponentSpec> components;
    std::vector<ObjectPlan> children;
};

// A prefab file as read from a content root.
struct PrefabFile {
    std::string name;
    std::string file;  // as shown in error lines
    Json root;
};

}  // namespace engine
