/*
 * Turns scene requests into active scenes in the World, never at the moment of the request. A
 * direct load is kept as a name until apply_pending_load builds and activates it, while
 * advance_background_loads takes each background load from built, through held, to activated. Both
 * paths build through the same source, and a build that fails leaves the active scene in place.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Background loads climb by this much a frame until they hold at 0.9.
constexpr float kProgressPerFrame = 0.3f;
constexpr float kHeldProgress = 0.9f;
}  // namespace

void SceneManager::set_build_list(std::string first, std::vector<std::string> scenes) {
    first_ = std::move(first);
    build_list_ = std::move(scenes);
}

// There is one slot: a second call before the load is applied replaces the first.
void SceneManager::load_scene(const std::string& name) {
    pending_ = name;
}

std::shared_ptr<AsyncLoad> SceneManager::load_scene_async(const std::string& name) {
    auto load = std::make_shared<AsyncLoad>(name);
    loads_.push_back(load);
    return load;
}

const std::string& SceneManager::active_scene_name() const {
    return world_.active_scene().name();
}

std::unique_ptr<Scene> SceneManager::build(const std::string& name) {
    if (!source_) {
        Log::error("scene \"" + name + "\" cannot be loaded: no content is attached");
        return nullptr;
    }
    return source_(name);
}

void SceneManager::apply_pending_load() {
    if (pending_.empty()) return;
    // Taken out before building, so a failed name is not retried every frame and a load_scene made
    // during activation stays pending for the next call.
    std::string name = std::move(pending_);
    pending_.clear();
    std::unique_ptr<Scene> scene = build(name);
    if (!scene) {
        Log::error("scene \"" + name + "\" was not loaded; staying in \"" + active_scene_name() +
                   "\"");
        return;
    }
    world_.activate_scene(std::move(scene));
}

void SceneManager::advance_background_loads() {
    // Index loop: activating a scene may start another background load.
    for (size_t i = 0; i < loads_.size(); ++i) {
        // The copied shared_ptr stays valid if activation appends to loads_ and the vector
        // reallocates.
        std::shared_ptr<AsyncLoad> load = loads_[i];
        if (load->done_) continue;
        if (!load->built_) {
            load->built_ = build(load->scene_);
            if (!load->built_) {
                Log::error("background load of \"" + load->scene_ + "\" failed");
                load->failed_ = true;
                load->done_ = true;
                continue;
            }
        }
        if (load->progress_ < kHeldProgress) {
            // Progress reads 0.3, 0.6, then 0.9, so activation comes on the fourth call at the
            // earliest.
            load->progress_ = std::min(kHeldProgress, load->progress_ + kProgressPerFrame);
            continue;
        }
        if (!load->allow_scene_activation) continue;
        load->progress_ = 1.0f;
        load->done_ = true;
        world_.activate_scene(std::move(load->built_));
    }
    std::erase_if(loads_, [](const auto& l) { return l->done_; });
}

}  // namespace engine
