#pragma once
// Base of everything that lives in a scene (game objects and components).
// Each live object holds a slot in the handle table; a Ref<T> names the slot
// and its generation, so it reads null as soon as the object is destroyed,
// even though the memory is only freed at the end of the frame.

#include <cstdint>
#include <string>

namespace engine {

struct Handle {
    uint32_t index = 0;  // 0 is the null handle
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    bool alive() const { return alive_; }
    // Increases with every object made: the order find_first walks in.
    uint64_t serial() const { return serial_; }

  protected:
    // Marks the object dead: its handle stops resolving at once.
    void kill();

  private:
    Handle handle_;
    uint64_t serial_;
    bool alive_ = true;
};

// Resolves a handle to its object, or nullptr when it was destroyed.
Object* resolve_handle(Handle h);

}  // namespace engine
