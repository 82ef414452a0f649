/*
 * Turns one contact between two colliders into calls on the components of both sides. A
 * ContactPair remembers the colliders together with their registration numbers, and live()
 * compares those with the present state. deliver_trigger and deliver_collision hand a lambda down
 * through deliver_to_side to deliver_to, which asks live() again before each component, because a
 * handler may disable or destroy either collider midway. A false result at any level means the
 * pair has ended and stops the levels above it too.
 */
#include "engine/physics/contact_events.h"

#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// A callback that throws is logged and skipped, as the frame loop does.
template <class F>
void guarded(const Component& c, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(std::string(c.class_info().name()) + "." + callback + " on " + c.name() +
                   " threw: " + e.what());
    } catch (...) {
        Log::error(std::string(c.class_info().name()) + "." + callback + " on " + c.name() +
                   " threw an unknown exception");
    }
}

// Runs `call` on each component of `object` that takes callbacks; components
// added meanwhile wait for the next event. False once the pair broke up.
template <class F>
bool deliver_to(GameObject& object, const ContactPair& pair, const char* callback, F&& call) {
    // A handler may add or remove components while this loop runs, so elements are reached by
    // index, which outlives a reallocation. n leaves out newcomers, and the second test stops in
    // time when the list shrinks: with n = 3 and one component removed, the loop ends at 2.
    const auto& components = object.components();
    const size_t n = components.size();
    for (size_t i = 0; i < n && i < components.size(); ++i) {
        if (!pair.live()) return false;
        Component* c = components[i].get();
        if (c->alive() && c->is_active_and_enabled()) guarded(*c, callback, [&] { call(*c); });
    }
    return pair.live();
}

// The objects that hear about `self`'s contacts, each once.
template <class F>
bool deliver_to_side(Collider& self, const ContactPair& pair, const char* callback, F&& call) {
    GameObject& own = self.game_object();
    RigidBody* body = self.attached_rigidbody();
    GameObject* carrier = body ? &body->game_object() : nullptr;
    // False means the pair ended while this object was served, so the carrier must not be called
    // any more.
    if (!deliver_to(own, pair, callback, call)) return false;
    if (carrier && carrier != &own) return deliver_to(*carrier, pair, callback, call);
    return true;
}

const char* trigger_callback_name(TriggerPhase phase) {
    switch (phase) {
        case TriggerPhase::Enter:
            return "on_trigger_enter";
        case TriggerPhase::Stay:
            return "on_trigger_stay";
        case TriggerPhase::Exit:
            return "on_trigger_exit";
    }
    return "on_trigger";
}

void call_trigger(Component& c, TriggerPhase phase, Collider& other) {
    switch (phase) {
        case TriggerPhase::Enter:
            c.on_trigger_enter(other);
            break;
        case TriggerPhase::Stay:
            c.on_trigger_stay(other);
            break;
        case TriggerPhase::Exit:
            c.on_trigger_exit(other);
            break;
    }
}

Collision collision_with(Collider& other, const glm::vec3& point,
                         const glm::vec3& relative_velocity) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attached_rigidbody();
    collision.game_object =
        collision.rigidbody ? &collision.rigidbody->game_object() : &other.game_object();
    collision.relative_velocity = relative_velocity;
    collision.contact_point = point;
    return collision;
}

}  // namespace

ContactPair ContactPair::of(Collider& a, Collider& b) {
    return ContactPair{Ref<Collider>(&a), Ref<Collider>(&b), a.registration(), b.registration()};
}

bool ContactPair::live() const {
    // The registrations catch a collider that left and joined again in between: its number went
    // from, say, 4 to 5, so a pair holding 4 is over although the collider is enabled.
    const Collider* ca = a.get();
    const Collider* cb = b.get();
    return ca && cb && ca->is_active_and_enabled() && cb->is_active_and_enabled() &&
           ca->registration() == registration_a && cb->registration() == registration_b;
}

void deliver_trigger(TriggerPhase phase, const ContactPair& pair) {
    if (!pair.live()) return;
    Collider& a = *pair.a;
    Collider& b = *pair.b;
    const char* name = trigger_callback_name(phase);
    if (!deliver_to_side(a, pair, name, [&](Component& c) { call_trigger(c, phase, b); })) return;
    deliver_to_side(b, pair, name, [&](Component& c) { call_trigger(c, phase, a); });
}

void deliver_collision(const ContactPair& pair, const glm::vec3& point,
                       const glm::vec3& relative_velocity) {
    if (!pair.live()) return;
    Collider& a = *pair.a;
    Collider& b = *pair.b;
    // Both views are made before the first handler runs, so nothing side a does alters what side b
    // is told. Each side sees the other's velocity minus its own: with a moving at 10 along an
    // axis and b at rest, a gets -10 and b gets +10.
    const Collision for_a = collision_with(b, point, relative_velocity);
    const Collision for_b = collision_with(a, point, -relative_velocity);
    if (!deliver_to_side(a, pair, "on_collision_enter",
                         [&](Component& c) { c.on_collision_enter(for_a); }))
        return;
    deliver_to_side(b, pair, "on_collision_enter",
                    [&](Component& c) { c.on_collision_enter(for_b); });
}

}  // namespace engine
