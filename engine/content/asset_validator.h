#pragma once
// What `cargame --validate-content` checks besides the scene and prefab files:
// every mesh (meshes/*.obj) and image (textures/*.png, *.jpg) of the content
// folders reads as the game reads it (within its bounds), and every mesh a
// renderer names is built in or a content mesh. At run time each of these
// only costs a warning or an undrawn mesh, so only this check makes them fail.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/object_plan.h"

namespace engine {

class ContentReport;

class AssetValidator {
  public:
    explicit AssetValidator(const std::vector<std::filesystem::path>& roots);

    // One line for each OBJ or image file that does not read.
    void check_files(ContentReport& report) const;
    // One line for each renderer of the trees naming a mesh that does not
    // exist, in the file and at the object where the name is written.
    void check_meshes(const std::vector<ObjectPlan>& plans, ContentReport& report) const;

  private:
    void check_mesh_name(const FieldSpec& field, ContentReport& report) const;

    const std::vector<std::filesystem::path>& roots_;
};

}  // namespace engine
