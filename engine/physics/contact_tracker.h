#pragma once
// Keeps the pairs of colliders that touch, step to step, and turns what
// changed into events: trigger enter, stay (each step while a pair touches)
// and exit, and collision enter each time a contact begins. A pair begins to
// touch when the narrow phase finds the shapes overlapping (not when their
// bounding boxes do) and goes on touching while Bullet keeps contact points
// for it, so a body resting on the ground does not begin again and again.
// Bullet drops a box's contact points at the slightest gap, so a car pushed
// against a wall would begin again every second or so: two solid colliders
// go on touching while their surfaces stay within kHoldGap of each other.
// Events come out in the order of the colliders' creation serials.

#include <cstdint>
#include <vector>

#include <LinearMath/btVector3.h>

#include <glm/vec3.hpp>

#include "engine/physics/contact_events.h"

class btDispatcher;

namespace engine {

class Collider;
struct ColliderEntry;

struct ContactEvent {
    enum class Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    Kind kind;
    ContactPair pair;
    glm::vec3 point{0.0f};
    glm::vec3 relative_velocity{0.0f};  // collisions: b's velocity minus a's
};

class ContactTracker {
  public:
    // Reads the contacts Bullet holds after a step and appends the events.
    void update(btDispatcher& dispatcher, std::vector<ContactEvent>& out);
    // A collider left: its pairs end without an exit.
    void forget(const ColliderEntry& entry);
    size_t touching() const { return touching_.size(); }

    // How far apart two solid colliders that touched may drift and still touch.
    static constexpr float kHoldGap = 0.05f;

  private:
    struct Touch {
        ColliderEntry* a;  // the lower creation serial
        ColliderEntry* b;
        bool trigger;
        float depth;  // nearest contact distance (negative: overlapping)
        btVector3 point;
    };
    static bool before(const Touch& x, const Touch& y);
    static ContactEvent event(ContactEvent::Kind kind, const Touch& t);

    void gather(btDispatcher& dispatcher);
    std::vector<Touch> touching_;
    std::vector<Touch> found_;
    std::vector<Touch> next_;
};

}  // namespace engine
