#pragma once
// Delivery of trigger and collision callbacks. Each side of a pair hears about
// the other: every enabled behaviour and every other component on the
// collider's object and, when the collider rides on a body further up, on the
// body's object too (a car's root hears about the colliders on its parts);
// an object hears each event once. Delivery stops as soon as either collider
// has left the physics (destroyed, disabled or its object deactivated by a
// handler). The physics step delivers through these, and so may the QA
// console when it acts "as the physics would".

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"

namespace engine {

class Collider;

struct ContactPair {
    Ref<Collider> a;
    Ref<Collider> b;
    uint32_t registration_a = 0;
    uint32_t registration_b = 0;

    // The pair as the two colliders stand now.
    static ContactPair of(Collider& a, Collider& b);
    // Both colliders still take part as they did when the contact was found.
    bool live() const;
};

enum class TriggerPhase : uint8_t { Enter, Stay, Exit };

// Side a first, then side b; each callback gets the other side's collider.
void deliver_trigger(TriggerPhase phase, const ContactPair& pair);
// `relative_velocity` is b's velocity minus a's at the contact point.
void deliver_collision(const ContactPair& pair, const glm::vec3& point,
                       const glm::vec3& relative_velocity);

}  // namespace engine
