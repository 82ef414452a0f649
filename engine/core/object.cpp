/*
 * Hands out handles made of a slot index and a generation, and tells live ones from stale ones by
 * comparing generations. The constructor takes a slot, kill gives it back, and resolve_handle
 * looks one up without touching the object's memory.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Main-thread only, like every scene object.
struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
    std::vector<uint32_t> free_slots;
    uint64_t next_serial = 1;

    Handle acquire(Object* o) {
        uint32_t index;
        if (!free_slots.empty()) {
            index = free_slots.back();
            free_slots.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].object = o;
        return Handle{index, slots[index].generation};
    }

    void release(Handle h) {
        if (h.index == 0 || h.index >= slots.size()) return;
        Slot& s = slots[h.index];
        if (s.generation != h.generation) return;
        s.object = nullptr;
        // Makes old handles stale before the slot is reused: after {3, 1} is released, the next
        // object there gets {3, 2}, and {3, 1} resolves to null.
        ++s.generation;
        free_slots.push_back(h.index);
    }
};

HandleTable& table() {
    static HandleTable t;
    return t;
}

}  // namespace

Object::Object() : handle_(table().acquire(this)), serial_(table().next_serial++) {}

Object::~Object() {
    kill();
}

void Object::kill() {
    // The destructor calls kill again for an object already killed; the slot must be released only
    // once.
    if (!alive_) return;
    alive_ = false;
    table().release(handle_);
}

Object* resolve_handle(Handle h) {
    HandleTable& t = table();
    if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace engine
