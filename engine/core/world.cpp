// Index of this file:
//   helpers
//   making and finding the world
//   the frame
//   scenes
//   objects
//   components coming and going
//   finding
//   the sweep of what was destroyed
//   calls on the current world

#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/service_thread.h"

namespace engine {

// ---- helpers ----

namespace {

// Every world alive, oldest first; the current one is the last. Worlds may
// die in any order, so remembering the one made before is not enough.
std::vector<World*>& live_worlds() {
    static std::vector<World*> worlds;
    return worlds;
}

void report_throw(const Component& c, const char* callback, const char* what) {
    Log::error(
        std::string(c.class_info().name()) + "." + callback + " on " + c.name() +
        (what ? std::string(" threw: ") + what : std::string(" threw an unknown exception")));
}

// A callback that throws is logged and skipped: no exception crosses the frame loop.
template <class F>
void guarded(const Component& c, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        report_throw(c, callback, e.what());
    } catch (...) {
        report_throw(c, callback, nullptr);
    }
}

// How many components ahead a pass asks for their memory: they lie scattered
// over the heap and the virtual call stalls on each one otherwise.
constexpr size_t kPrefetchAhead = 16;

// One pass of a frame callback over `list` in creation order; components added
// meanwhile wait for the next frame. A callback that throws is logged and the
// pass goes on with the next component, as with guarded; the try encloses the
// whole pass rather than each call, which keeps the loop tight.
template <class F>
void run_pass(const std::vector<Component*>& list, const char* callback, F&& f) {
    const size_t n = list.size();
    size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                if (i + kPrefetchAhead < n) __builtin_prefetch(list[i + kPrefetchAhead]);
                Component* c = list[i];
                if (c->started() && c->is_active_and_enabled()) f(*c);
            }
        } catch (const std::exception& e) {
            report_throw(*list[i++], callback, e.what());
        } catch (...) {
            report_throw(*list[i++], callback, nullptr);
        }
    }
}

// Into Refs, or raw pointers where nothing can be freed before they are used.
template <class P>
void collect_tree(GameObject& root, std::vector<P>& out) {
    out.emplace_back(&root);
    for (GameObject* child : root.children())
        if (child->alive()) collect_tree(*child, out);
}

}  // namespace

// ---- making and finding the world ----

World::World()
    : scene_manager_(*this),
      persistent_(std::make_unique<Scene>(kPersistentSceneName)),
      active_(std::make_unique<Scene>("")) {
    live_worlds().push_back(this);
    persistent_->world_ = this;
    active_->world_ = this;
}

World::~World() {
    routines_.clear();
    scheduler_.clear();
    unload(*active_);
    unload(*persistent_);
    sweep_needed_ = true;
    sweep();
    // Newest first: a later extension may lean on an earlier one.
    while (!extensions_.empty()) extensions_.pop_back();
    std::erase(live_worlds(), this);
}

World& World::current() {
    if (live_worlds().empty()) {
        // A helper reached for the world before one was made: make one so it
        // has something to talk to (tests of plain components).
        static World fallback;
        return fallback;
    }
    return *live_worlds().back();
}

World* World::current_or_null() {
    return live_worlds().empty() ? nullptr : live_worlds().back();
}

// ---- the frame ----

void World::tick(double real_dt) {
    if (!(real_dt >= 0)) real_dt = 0;
    time_.frame_count++;
    time_.unscaled_delta_time = static_cast<float>(real_dt);
    time_.unscaled_time += real_dt;
    time_.delta_time = std::min(static_cast<float>(real_dt), kMaxFrameDelta) * time_.time_scale;
    time_.time += time_.delta_time;

    // Services answer on their own thread; what is due by now is in the queue before it drains.
    ServiceThread::instance().advance(real_dt);
    MainThreadQueue::instance().drain();
    scene_manager_.apply_pending_load();
    run_starts();
    run_fixed_steps();
    run_pass(updaters_, "update", [](Component& c) { c.update(); });
    scheduler_.run_due(time_.time);
    routines_.resume_due(time_);
    run_pass(late_updaters_, "late_update", [](Component& c) { c.late_update(); });
    scene_manager_.advance_background_loads();
    sweep();
}

void World::run_starts() {
    // Only a component whose on_enable has come since the last pass can
    // start: the ones waiting on inactive objects (most of a menu's or a
    // level's) are not walked, however often other objects flicker.
    if (start_candidates_.empty()) return;
    // In creation order, as the components were made (serials are unique).
    std::erase_if(start_candidates_, [](const Ref<Component>& r) { return !r; });
    std::sort(
        start_candidates_.begin(), start_candidates_.end(),
        [](const Ref<Component>& a, const Ref<Component>& b) { return a->serial() < b->serial(); });
    // Index loop: a start() may make or enable components, which join this pass.
    for (size_t i = 0; i < start_candidates_.size(); ++i) {
        Component* c = start_candidates_[i].get();
        if (!c || c->started_ || !c->is_active_and_enabled()) continue;
        c->started_ = true;
        guarded(*c, "start", [c] { c->start(); });
    }
    start_candidates_.clear();
}

void World::run_fixed_steps() {
    time_.fixed_accumulator += time_.delta_time;
    const float frame_delta = time_.delta_time;
    int steps = 0;
    while (time_.fixed_accumulator + kTimeEpsilon >= time_.fixed_delta_time) {
        if (steps == kMaxFixedStepsPerFrame) {
            // Catching up would take longer than the frame: drop the backlog.
            time_.fixed_accumulator = std::fmod(time_.fixed_accumulator, time_.fixed_delta_time);
            break;
        }
        time_.fixed_accumulator -= time_.fixed_delta_time;
        time_.delta_time = time_.fixed_delta_time;
        run_pass(fixed_updaters_, "fixed_update", [](Component& c) { c.fixed_update(); });
        for (size_t i = 0; i < fixed_hooks_.size(); ++i) fixed_hooks_[i].second();
        ++steps;
    }
    time_.delta_time = frame_delta;
}

int World::add_fixed_step_hook(std::function<void()> hook) {
    int id = next_hook_id_++;
    fixed_hooks_.emplace_back(id, std::move(hook));
    return id;
}

void World::remove_fixed_step_hook(int id) {
    std::erase_if(fixed_hooks_, [id](const auto& h) { return h.first == id; });
}

void World::send_application_pause(bool paused) {
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c->alive() && c->awoken_)
            guarded(*c, "on_application_pause", [c, paused] { c->on_application_pause(paused); });
    }
}

// ---- scenes ----

void World::activate_scene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    unload(*active_);
    unloaded_.push_back(std::move(active_));
    start_afresh();
    active_ = std::move(scene);
    go_live(*active_);
}

// A new scene's fixed steps fall on the same frames as from launch: the part
// of a step the old scene left over would shift them by a frame.
void World::start_afresh() {
    time_.fixed_accumulator = 0;
    for (const auto& e : extensions_) e->on_scene_unloaded();
}

void World::go_live(Scene& scene) {
    scene.world_ = this;
    // An awake may move objects out of the scene (keep_across_loads) or add
    // some (live at once); the scene's list is walked as it was.
    std::vector<GameObject*> objects;
    objects.reserve(scene.objects_.size());
    for (auto& o : scene.objects_) {
        objects.push_back(o.get());
        for (auto& c : o->components_) enlist(*c);
    }
    for (GameObject* o : objects) {
        if (!o->alive() || !o->active_in_hierarchy()) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (!c->alive() || c->awoken_) continue;
            c->awoken_ = true;
            guarded(*c, "awake", [c] { c->awake(); });
            deliver_enable(*c);
        }
    }
}

void World::unload(Scene& scene) {
    for (size_t i = 0; i < scene.objects_.size(); ++i) {
        GameObject* o = scene.objects_[i].get();
        if (o->alive() && !o->parent_) destroy_tree(*o);
    }
}

// ---- objects ----

GameObject* World::create_object(std::string name, GameObject* parent) {
    Scene* scene = parent && parent->scene_ ? parent->scene_ : active_.get();
    return scene->create_object(std::move(name), parent);
}

void World::keep_across_loads(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root != &object)
        Log::warning("keep_across_loads: " + object.name() + " is not a root object; its root " +
                     root->name() + " is kept instead");
    Scene* from = root->scene_;
    if (!from || from == persistent_.get()) return;
    std::vector<Ref<GameObject>> tree;
    collect_tree(*root, tree);
    for (auto it = from->objects_.begin(); it != from->objects_.end();) {
        bool moving = std::any_of(tree.begin(), tree.end(),
                                  [&](const Ref<GameObject>& r) { return r.get() == it->get(); });
        if (moving) {
            (*it)->scene_ = persistent_.get();
            persistent_->objects_.push_back(std::move(*it));
            it = from->objects_.erase(it);
        } else {
            ++it;
        }
    }
}

void World::destroy(GameObject* object) {
    if (!object || !object->alive()) return;
    destroy_tree(*object);
}

void World::destroy_tree(GameObject& root) {
    // Raw pointers: nothing is freed before the end of the frame.
    std::vector<GameObject*> tree;
    collect_tree(root, tree);
    for (GameObject* o : tree)
        for (size_t k = 0; k < o->components_.size(); ++k) destroy(o->components_[k].get());
    for (GameObject* o : tree) {
        if (!o->alive()) continue;
        if (o->scene_) o->scene_->has_dead_objects_ = true;
        o->kill();
    }
    // An on_destroy above may have made a child under the dying tree; it dies
    // too rather than outlive its parent's memory.
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->children_.size(); ++i)
            if (o->children_[i]->alive()) destroy_tree(*o->children_[i]);
    sweep_needed_ = true;
}

void World::destroy(Component* c) {
    if (!c || !c->alive()) return;
    deliver_disable(*c);
    routines_.stop_all(*c);
    if (c->awoken_ && !c->destroy_delivered_) {
        c->destroy_delivered_ = true;
        guarded(*c, "on_destroy", [c] { c->on_destroy(); });
    }
    c->kill();
    c->game_object_->has_dead_components_ = true;
    sweep_needed_ = true;
}

// ---- components coming and going ----

void World::deliver_enable(Component& c) {
    // Not before its awake: an earlier awake may switch it off and on again.
    if (c.enable_delivered_ || !c.awoken_ || !c.alive() || !c.is_active_and_enabled()) return;
    c.enable_delivered_ = true;
    if (!c.started_) start_candidates_.emplace_back(&c);
    guarded(c, "on_enable", [&c] { c.on_enable(); });
}

void World::deliver_disable(Component& c) {
    if (!c.enable_delivered_) return;
    c.enable_delivered_ = false;
    guarded(c, "on_disable", [&c] { c.on_disable(); });
}

void World::enlist(Component& c) {
    components_.push_back(&c);
    if (c.frame_callbacks_ & Component::kUpdateCallback) updaters_.push_back(&c);
    if (c.frame_callbacks_ & Component::kLateUpdateCallback) late_updaters_.push_back(&c);
    if (c.frame_callbacks_ & Component::kFixedUpdateCallback) fixed_updaters_.push_back(&c);
}

void World::on_component_added(Component& c) {
    enlist(c);
    if (!c.game_object().active_in_hierarchy()) return;
    c.awoken_ = true;
    guarded(c, "awake", [&c] { c.awake(); });
    deliver_enable(c);
}

void World::on_object_activation(GameObject& root, bool active) {
    std::vector<Ref<GameObject>> tree;
    collect_tree(root, tree);
    for (auto& ref : tree) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (!c->alive()) continue;
            if (active && o->active_in_hierarchy()) {
                if (!c->awoken_) {
                    c->awoken_ = true;
                    guarded(*c, "awake", [c] { c->awake(); });
                }
                deliver_enable(*c);
            } else if (!active && !o->active_in_hierarchy()) {
                deliver_disable(*c);
                routines_.stop_all(*c);
            }
        }
    }
}

void World::on_behaviour_enabled(Component& c, bool enabled) {
    if (enabled) {
        deliver_enable(c);
    } else {
        deliver_disable(c);
    }
}

// ---- finding ----

Component* World::find_first(const ClassInfo& type, bool include_inactive) const {
    for (Component* c : components_)
        if (c->alive() && c->class_info().is_a(type) &&
            (include_inactive || c->game_object().active_in_hierarchy()))
            return c;
    return nullptr;
}

GameObject* World::find_path(const std::string& path) const {
    static const std::string kPersistentPrefix = "/persistent/";
    if (path.rfind(kPersistentPrefix, 0) == 0)
        return persistent_->find_path(path.substr(kPersistentPrefix.size() - 1));
    return active_->find_path(path);
}

GameObject* World::find_with_tag(const std::string& tag) const {
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (const auto& o : s->objects_)
            if (o->alive() && o->active_in_hierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

// ---- the sweep of what was destroyed ----

void World::sweep() {
    if (!sweep_needed_) return;
    sweep_needed_ = false;
    auto dead = [](Component* c) { return !c->alive(); };
    std::erase_if(components_, dead);
    std::erase_if(updaters_, dead);
    std::erase_if(late_updaters_, dead);
    std::erase_if(fixed_updaters_, dead);
    std::erase_if(start_candidates_, [](const Ref<Component>& r) { return !r; });
    auto sweep_scene = [](Scene& s) {
        for (auto& o : s.objects_) {
            if (!o->alive() || !o->has_dead_components_) continue;
            std::erase_if(o->components_, [](const auto& c) { return !c->alive(); });
            o->has_dead_components_ = false;
        }
        if (!s.has_dead_objects_) return;
        for (auto& o : s.objects_)
            if (!o->alive() && o->parent_ && o->parent_->alive())
                std::erase(o->parent_->children_, o.get());
        std::erase_if(s.objects_, [](const auto& o) { return !o->alive(); });
        s.has_dead_objects_ = false;
    };
    sweep_scene(*persistent_);
    sweep_scene(*active_);
    // An unloaded scene may still hold the dead child of an object kept across
    // the load: unlink it from its live parent before freeing it.
    for (auto& s : unloaded_) sweep_scene(*s);
    unloaded_.clear();
    scheduler_.drop_ended();
}

// ---- calls on the current world ----

void destroy(GameObject* object) {
    if (World* w = World::current_or_null()) w->destroy(object);
}

void destroy(Component* component) {
    if (World* w = World::current_or_null()) w->destroy(component);
}

void keep_across_loads(GameObject* object) {
    if (World* w = World::current_or_null(); w && object && object->alive())
        w->keep_across_loads(*object);
}

}  // namespace engine
