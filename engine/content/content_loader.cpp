/*
 * Finds scene, prefab and build list files in the content roots and turns them into live objects.
 * JSON is expanded into object plans by PrefabExpander, which asks find_prefab for the prefabs it
 * meets, and SceneBuilder makes objects from the plans. Roots are searched in order and the first
 * match wins; the last root holds the build list, which limits the scenes that may be loaded from
 * it. The loading calls make one ContentReport, pass it down and log it, while validate_all
 * returns its lines instead. A build fails when the report's problem count has grown since it
 * began.
 */
#include "engine/content/content_loader.h"

#include <algorithm>

#include "engine/content/asset_validator.h"
#include "engine/content/content_files.h"
#include "engine/content/content_json.h"
#include "engine/content/content_report.h"
#include "engine/content/prefab_expander.h"
#include "engine/content/scene_builder.h"
#include "engine/core/scene.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Scene and prefab names come from content and from script lines; as file
// names they must not leave the content folders.
bool safe_name(const std::string& name, const char* what, std::string* why) {
    // ".." is refused anywhere in the name, so "a..b" fails as well as "..". A space or a single
    // dot passes.
    const bool bad = name.empty() || name.find('/') != std::string::npos ||
                     name.find('\\') != std::string::npos || name.find("..") != std::string::npos ||
                     name.find('\0') != std::string::npos;
    if (bad)
        *why = "\"" + name + "\" is not a valid " + what +
               " name (it may not be empty or hold \"/\", \"\\\", \"..\" or NUL)";
    return !bad;
}

bool is_file(const fs::path& p) {
    // With an error code the test does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

ContentLoader::ContentLoader(std::vector<fs::path> roots) : roots_(std::move(roots)) {}

ContentLoader::~ContentLoader() = default;

fs::path ContentLoader::build_file() const {
    // back() needs at least one root; callers check for that or have already found a file in a
    // root.
    return roots_.back() / "build.json";
}

std::optional<ContentLoader::Located> ContentLoader::locate(const char* folder,
                                                            const std::string& name) const {
    // The index is kept beside the path because callers treat the last root differently.
    for (size_t i = 0; i < roots_.size(); ++i) {
        fs::path p = roots_[i] / folder / (name + ".json");
        if (is_file(p)) return Located{p, i};
    }
    return std::nullopt;
}

bool ContentLoader::load_build_list() {
    ContentReport report;
    std::optional<BuildList> list = read_build_list(report);
    report.log();
    // A list that fails to read leaves the one loaded before in place.
    if (!list) return false;
    first_scene_ = std::move(list->first);
    build_list_ = std::move(list->scenes);
    build_list_loaded_ = true;
    return true;
}

std::optional<ContentLoader::BuildList> ContentLoader::read_build_list(
    ContentReport& report) const {
    if (roots_.empty()) {
        report.add_line("no content folder is given, so there is no build list");
        return std::nullopt;
    }
    const std::string file = shown_path(build_file());
    if (!is_file(build_file())) {
        report.error(file, "", "the build list is missing");
        return std::nullopt;
    }
    std::optional<Json> doc = read_content_json(build_file(), file, report);
    if (!doc) return std::nullopt;
    const std::string shape =
        "a build list is {\"first\": \"<scene>\", \"scenes\": [\"<scene>\", ...]}";
    if (!doc->is_object()) {
        report.error(file, "", shape + ", found " + json_kind_name(*doc));
        return std::nullopt;
    }
    // Problems from here on are gathered rather than returned at the first, so one run shows as
    // many as it can; the count is compared at the end.
    const size_t before = report.problems();
    for (const auto& [key, value] : doc->items())
        if (key != "first" && key != "scenes")
            report.error(file, "", "unknown key \"" + key + "\" (" + shape + ")");
    BuildList list;
    auto first = doc->find("first");
    if (first == doc->end() || !first->is_string())
        report.error(file, "first", "expected the name of the first scene");
    else
        list.first = first->get<std::string>();
    auto scenes = doc->find("scenes");
    if (scenes == doc->end() || !scenes->is_array()) {
        report.error(file, "scenes", "expected an array of scene names");
        return std::nullopt;
    }
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& s = (*scenes)[i];
        const std::string where = "scenes[" + std::to_string(i) + "]";
        std::string why;
        if (!s.is_string())
            report.error(file, where,
                         std::string("expected a scene name, found ") + json_kind_name(s));
        else if (!safe_name(s.get<std::string>(), "scene", &why))
            report.error(file, where, why);
        else
            list.scenes.push_back(s.get<std::string>());
    }
    // A missing or wrong-kind first leaves list.first empty and is already reported, so it is not
    // looked up as well.
    if (!list.first.empty() &&
        std::find(list.scenes.begin(), list.scenes.end(), list.first) == list.scenes.end())
        report.error(file, "first", "the first scene \"" + list.first + "\" is not in \"scenes\"");
    if (report.problems() != before) return std::nullopt;
    return list;
}

std::unique_ptr<Scene> ContentLoader::build_scene(const std::string& name) {
    ContentReport report;
    std::unique_ptr<Scene> scene = build_located_scene(name, report);
    report.log();
    return scene;
}

bool ContentLoader::knows_scene(const std::string& name) const {
    std::string why;
    if (!safe_name(name, "scene", &why)) return false;
    const std::optional<Located> found = locate("scenes", name);
    if (!found) return false;
    // With two roots, index 0 gives 1 < 2: a scene outside the last root needs no listing. A scene
    // in the last root must be in build_list_, which is empty until load_build_list() or a build
    // from that root fills it, so the answer for it is false before then.
    if (found->root + 1 < roots_.size()) return true;
    return std::find(build_list_.begin(), build_list_.end(), name) != build_list_.end();
}

std::unique_ptr<Scene> ContentLoader::build_located_scene(const std::string& name,
                                                          ContentReport& report) {
    std::string why;
    if (!safe_name(name, "scene", &why)) {
        report.add_line("cannot load the scene: " + why);
        return nullptr;
    }
    std::optional<Located> found = locate("scenes", name);
    if (!found) {
        std::string folders;
        for (const fs::path& root : roots_)
            folders += (folders.empty() ? "" : ", ") + shown_path(root / "scenes");
        report.add_line("no scene named \"" + name + "\" in " +
                        (folders.empty() ? "no content folder" : folders));
        return nullptr;
    }
    if (found->root + 1 == roots_.size()) {
        // A shipped scene: only what the build list names.
        if (!build_list_loaded_) {
            // The list is read on first need, so a scene can be built without calling
            // load_build_list() first. After a failure the flag stays false and the next build
            // tries again.
            std::optional<BuildList> list = read_build_list(report);
            if (!list) return nullptr;
            first_scene_ = std::move(list->first);
            build_list_ = std::move(list->scenes);
            build_list_loaded_ = true;
        }
        if (std::find(build_list_.begin(), build_list_.end(), name) == build_list_.end()) {
            report.add_line("scene \"" + name + "\" is not in the build list " +
                            shown_path(build_file()));
            return nullptr;
        }
    }
    const std::string file = shown_path(found->path);
    std::optional<Json> doc = read_content_json(found->path, file, report);
    if (!doc) return nullptr;
    // The cache lasts for one call, so a prefab file changed on disk is read afresh at the next.
    PrefabCache prefabs;
    return build_scene_json(name, *doc, file, prefabs, report);
}

std::unique_ptr<Scene> ContentLoader::build_scene_from_text(const std::string& name,
                                                            std::string_view text) {
    ContentReport report;
    // This path is only a label for messages: the scene itself is not read from disk and the build
    // list is not asked. Prefabs it names still come from the roots.
    const std::string file = "scenes/" + name + ".json";
    std::unique_ptr<Scene> scene;
    if (std::optional<Json> doc = parse_content_json(text, file, report)) {
        PrefabCache prefabs;
        scene = build_scene_json(name, *doc, file, prefabs, report);
    }
    report.log();
    return scene;
}

std::unique_ptr<Scene> ContentLoader::build_scene_json(const std::string& name, const Json& doc,
                                                       const std::string& file,
                                                       PrefabCache& prefabs, ContentReport& report,
                                                       const AssetValidator* assets) const {
    // The report may already hold problems of other files, as in validate_all, so growth is tested
    // and not zero.
    const size_t before = report.problems();
    PrefabExpander expander(
        [&](const std::string& prefab, std::string* why) {
            return find_prefab(prefab, prefabs, report, why);
        },
        report);
    const std::vector<ObjectPlan> roots = expander.expand_scene(doc, file);
    if (assets) assets->check_meshes(roots, report);
    // Built even after expansion has reported problems, so the builder's own are reported too; the
    // scene is then thrown away below.
    auto scene = std::make_unique<Scene>(name);
    SceneBuilder(*scene, report).build(roots, nullptr);
    if (report.problems() != before) return nullptr;
    return scene;
}

GameObject* ContentLoader::instantiate_prefab(const std::string& name, Scene& scene,
                                              GameObject* parent) {
    ContentReport report;
    GameObject* root = instantiate_into(name, scene, parent, report);
    report.log();
    return root;
}

GameObject* ContentLoader::instantiate_into(const std::string& name, Scene& scene,
                                            GameObject* parent, ContentReport& report) const {
    // Tested before any file is read. A parent in another scene is refused even when alive.
    if (parent && (!parent->alive() || parent->scene() != &scene)) {
        report.add_line("prefab \"" + name + "\": the parent " + parent->name() +
                        " is not a live object of scene \"" + scene.name() + "\"");
        return nullptr;
    }
    PrefabCache prefabs;
    std::string why;
    const PrefabFile* prefab = find_prefab(name, prefabs, report, &why);
    if (!prefab) {
        report.add_line("cannot place the prefab: " + why);
        return nullptr;
    }
    return place_prefab(*prefab, scene, parent, prefabs, report);
}

GameObject* ContentLoader::place_prefab(const PrefabFile& prefab, Scene& scene, GameObject* parent,
                                        PrefabCache& prefabs, ContentReport& report,
                                        const AssetValidator* assets) const {
    const size_t before = report.problems();
    PrefabExpander expander(
        [&](const std::string& name, std::string* why) {
            return find_prefab(name, prefabs, report, why);
        },
        report);
    std::optional<ObjectPlan> plan = expander.expand_prefab(prefab);
    // Unlike a scene, a prefab whose expansion failed is not built, since there may be no plan to
    // build from.
    if (!plan || report.problems() != before) return nullptr;
    std::vector<ObjectPlan> plans;
    plans.push_back(std::move(*plan));
    if (assets) assets->check_meshes(plans, report);
    {
        // Built aside first: a broken prefab must leave nothing in the scene.
        Scene trial(scene.name());
        // The trial is built without the parent and destroyed at the end of this block, before the
        // real build.
        SceneBuilder(trial, report).build(plans, nullptr);
    }
    if (report.problems() != before) return nullptr;
    // plans holds one root, so front() is the prefab's root object.
    return SceneBuilder(scene, report).build(plans, parent).front();
}

const PrefabFile* ContentLoader::find_prefab(const std::string& name, PrefabCache& prefabs,
                                             ContentReport& report, std::string* why) const {
    if (!safe_name(name, "prefab", why)) return nullptr;
    auto cached = prefabs.find(name);
    // Failures are cached too: a prefab that is missing or unreadable is looked for once per
    // cache, and later requests get the stored reason.
    if (cached == prefabs.end()) {
        CachedPrefab entry;
        if (std::optional<Located> found = locate("prefabs", name)) {
            const std::string file = shown_path(found->path);
            if (std::optional<Json> doc = read_content_json(found->path, file, report))
                entry.file = std::make_unique<PrefabFile>(PrefabFile{name, file, std::move(*doc)});
            else
                entry.why = "the prefab \"" + name + "\" cannot be read (" + file + ")";
        } else {
            entry.why = "unknown prefab \"" + name + "\"";
        }
        cached = prefabs.emplace(name, std::move(entry)).first;
    }
    if (!cached->second.file) *why = cached->second.why;
    // The cache owns the file, so the pointer is good only while the cache lives. It is null when
    // why has been set.
    return cached->second.file.get();
}

SceneSource ContentLoader::source() {
    // The function holds this, so the loader must outlive every copy of it and must stay at the
    // same address.
    return [this](const std::string& name) { return build_scene(name); };
}

std::vector<std::string> ContentLoader::validate_all() const {
    ContentReport report;
    if (roots_.empty()) {
        report.add_line("no content folder is given");
        return report.lines();
    }
    // A bad list does not end the run: its problems are in the report and the folders are still
    // checked.
    if (std::optional<BuildList> list = read_build_list(report))
        for (const std::string& name : list->scenes) {
            // Only the last root counts here, even though locate() would accept the scene from an
            // earlier one.
            const fs::path scene = roots_.back() / "scenes" / (name + ".json");
            if (!is_file(scene))
                report.error(shown_path(build_file()), "scenes",
                             "\"" + name + "\" has no scene file " + shown_path(scene));
        }
    // One cache for the whole run, so a prefab used by many scenes is read through it once.
    PrefabCache prefabs;
    const AssetValidator assets(roots_);
    // Each root is walked, so a file hidden by one of the same name in an earlier root is checked
    // too.
    for (size_t i = 0; i < roots_.size(); ++i) {
        validate_folder(i, "scenes", prefabs, assets, report);
        validate_folder(i, "prefabs", prefabs, assets, report);
    }
    assets.check_files(report);
    return report.lines();
}

void ContentLoader::validate_folder(size_t root, const char* folder, PrefabCache& prefabs,
                                    const AssetValidator& assets, ContentReport& report) const {
    const bool scenes = std::string(folder) == "scenes";
    for (const fs::path& path : content_files(roots_[root] / folder, {".json"})) {
        const std::string name = path.stem().string();
        const std::string file = shown_path(path);
        std::string why;
        if (!safe_name(name, scenes ? "scene" : "prefab", &why)) {
            report.error(file, "", why);
            continue;
        }
        // The file is read by its own path, not through find_prefab, which would give the copy in
        // the first root that has the name.
        std::optional<Json> doc = read_content_json(path, file, report);
        if (!doc) continue;
        if (scenes) {
            // The returned scene is dropped at once; only the lines in the report matter.
            build_scene_json(name, *doc, file, prefabs, report, &assets);
        } else {
            Scene scratch("validate " + name);
            place_prefab(PrefabFile{name, file, std::move(*doc)}, scratch, nullptr, prefabs, report,
                         &assets);
        }
    }
}

}  // namespace engine
