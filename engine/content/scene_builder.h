#pragma once
// Builds game objects and components from ObjectPlans into a scene, writes
// their fields and then resolves the references. No component callback runs
// here: a scene that is not live is made live later by the World; in a live
// scene each new tree is held inactive until it is complete, and then goes
// live through the normal activation path.

#include <map>
#include <vector>

#include "engine/content/field_value_parser.h"
#include "engine/content/object_plan.h"

namespace engine {

class ContentReport;
class GameObject;
class Scene;

class SceneBuilder {
  public:
    SceneBuilder(Scene& scene, ContentReport& report);

    // The trees under `parent` (as roots when null), in order; errors go to
    // the report, and the caller drops what was built if there were any.
    std::vector<GameObject*> build(const std::vector<ObjectPlan>& plans, GameObject* parent);

  private:
    GameObject* build_object(const ObjectPlan& plan, GameObject* parent, bool hold_inactive);
    GameObject* find(int base, const std::string& path) const;

    Scene& scene_;
    FieldValueParser fields_;
    std::map<int, GameObject*> instance_roots_;
};

}  // namespace engine
