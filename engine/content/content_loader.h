#pragma once
// Scenes and prefabs from JSON content folders, the build list, and the
// validator behind `cargame --validate-content`.
//
// A content root may hold scenes/<Scene name>.json, prefabs/<name>.json and
// build.json. Roots are searched in order: extra folders (test fixtures)
// first, the shipped content last. The build list is read from the last root:
//   {"first": "MainMenu", "scenes": ["MainMenu", "Driving", ...]}
// A shipped scene loads only when the build list names it; scenes of the
// extra roots load without being listed.
//
// A scene is {"objects": [object, ...]}; an object is
//   {"name", "tag"?, "active"? (true), "position"? [x, y, z],
//    "rotation"? [x, y, z] (Euler degrees), "scale"? [x, y, z],
//    "components"? [{"type", "enabled"? (true), "fields"? {...}}],
//    "children"? [object, ...], "prefab"? name}
// and any other key is an error. A prefab file holds one such object. With
// "prefab" the object is that prefab's tree and its other keys override the
// prefab's root; "name" may then be left out to keep the prefab's own. A
// component entry whose type the prefab object already has overrides that
// component's fields and "enabled"; a child entry (without "prefab") whose
// name matches a child of the prefab overrides that child, recursively;
// other entries are added. References written in a prefab file are paths
// from the prefab's root: "/" is the root itself, "/Body/Rim#Wheel" a
// component below it.
//
// Scene and prefab names never hold "/", "\\", ".." or NUL: they come from
// content and from script lines and must not reach outside the roots.
//
// Every problem is logged as one error line naming the file, the object
// path and the field (see ContentReport), and a scene or prefab with any
// problem builds nothing.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/object_plan.h"
#include "engine/core/scene_manager.h"

namespace engine {

class AssetValidator;
class ContentReport;
class GameObject;
class Scene;

class ContentLoader {
  public:
    explicit ContentLoader(std::vector<std::filesystem::path> roots);
    ~ContentLoader();

    // Reads build.json of the last root; false (with errors logged) when it
    // is missing or broken.
    bool load_build_list();
    const std::string& first_scene() const { return first_scene_; }
    const std::vector<std::string>& build_list() const { return build_list_; }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // Whether build_scene would find a file for `name`: a valid name with a
    // scene in an extra root, or a shipped scene the loaded build list names.
    // Reads nothing but the folders and logs nothing.
    bool knows_scene(const std::string& name) const;
    // The scene, not live (the World makes it live); nullptr with errors logged.
    std::unique_ptr<Scene> build_scene(const std::string& name);
    // A scene from text rather than a file, listed or not (tests, fuzzing);
    // prefabs still come from the roots.
    std::unique_ptr<Scene> build_scene_from_text(const std::string& name, std::string_view text);
    // Places a prefab under `parent` (a root when null) of `scene`; in a live
    // scene its components wake at once. nullptr with errors logged.
    GameObject* instantiate_prefab(const std::string& name, Scene& scene,
                                   GameObject* parent = nullptr);
    // For SceneManager::set_source; the loader must outlive the manager's use of it.
    SceneSource source();

    // Builds every scene and prefab of every root without keeping them,
    // checks the build list, every mesh and image file and the meshes the
    // renderers name (AssetValidator); the error lines, empty when all is
    // well. Logs nothing.
    std::vector<std::string> validate_all() const;

  private:
    struct BuildList {
        std::string first;
        std::vector<std::string> scenes;
    };
    struct Located {
        std::filesystem::path path;
        size_t root;
    };
    // Prefab files read during one operation, each read and reported once;
    // `why` tells why a name has no usable file.
    struct CachedPrefab {
        std::unique_ptr<PrefabFile> file;
        std::string why;
    };
    using PrefabCache = std::map<std::string, CachedPrefab>;

    std::optional<BuildList> read_build_list(ContentReport& report) const;
    std::optional<Located> locate(const char* folder, const std::string& name) const;
    std::filesystem::path build_file() const;
    std::unique_ptr<Scene> build_located_scene(const std::string& name, ContentReport& report);
    // With `assets`, the meshes the trees name are checked too (the validator).
    std::unique_ptr<Scene> build_scene_json(const std::string& name, const Json& doc,
                                            const std::string& file, PrefabCache& prefabs,
                                            ContentReport& report,
                                            const AssetValidator* assets = nullptr) const;
    GameObject* instantiate_into(const std::string& name, Scene& scene, GameObject* parent,
                                 ContentReport& report) const;
    GameObject* place_prefab(const PrefabFile& prefab, Scene& scene, GameObject* parent,
                             PrefabCache& prefabs, ContentReport& report,
                             const AssetValidator* assets = nullptr) const;
    const PrefabFile* find_prefab(const std::string& name, PrefabCache& prefabs,
                                  ContentReport& report, std::string* why) const;
    void validate_folder(size_t root, const char* folder, PrefabCache& prefabs,
                         const AssetValidator& assets, ContentReport& report) const;

    std::vector<std::filesystem::path> roots_;
    std::string first_scene_;
    std::vector<std::string> build_list_;
    bool build_list_loaded_ = false;
};

}  // namespace engine
