// An idle frame (behaviours that only count, a body at rest, a trigger with
// nothing in it, a routine and a scheduled run waiting far ahead) must not
// allocate: a game that allocates every frame stutters on a phone. This test
// binary replaces the global operator new to count the main thread's
// allocations while frames run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;

void* allocate(std::size_t size, std::size_t alignment = 0) noexcept {
    if (counting) ++allocations;
    if (size == 0) size = 1;
    if (alignment == 0) return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

// Out of line, so the compiler does not take the replaced deletes for a
// mismatch of new and free.
[[gnu::noinline]] void release(void* p) noexcept {
    std::free(p);
}

void* allocate_or_throw(std::size_t size, std::size_t alignment = 0) {
    if (void* p = allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Every form of the global operator new and delete, so that none reaches the
// sanitizer's own allocator and none is freed by the wrong hand.
void* operator new(std::size_t size) {
    return allocate_or_throw(size);
}
void* operator new[](std::size_t size) {
    return allocate_or_throw(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocate_or_throw(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocate_or_throw(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(align));
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}

namespace {

class Idler : public engine::Behaviour {
    ENGINE_COMPONENT(Idler, engine::Behaviour)
    static void describe(engine::TypeInfo<Idler>& t) { t.op("Later", &Idler::Later); }

  public:
    int updates = 0;
    int fixed_updates = 0;
    void start() override {
        schedule("Later", 3600);
        engine::start_routine(this, wait_long());
    }
    void update() override { ++updates; }
    void late_update() override { ++updates; }
    void fixed_update() override { ++fixed_updates; }
    void Later() {}

  private:
    engine::Routine wait_long() { co_await engine::wait_seconds(3600); }
};

engine::BoxCollider* box(engine::World& world, const char* name, glm::vec3 position, glm::vec3 size,
                         bool trigger = false) {
    engine::GameObject* o = world.create_object(name);
    o->transform().set_local_position(position);
    auto* c = o->add_component<engine::BoxCollider>();
    c->set_size(size);
    c->set_is_trigger(trigger);
    return c;
}

TEST(IdleFrame, MakesNoAllocation) {
    engine::World world;
    box(world, "Ground", glm::vec3(0, -0.5f, 0), glm::vec3(100, 1, 100));
    box(world, "Zone", glm::vec3(20, 1.5f, 0), glm::vec3(4, 3, 4), true);
    engine::BoxCollider* crate = box(world, "Crate", glm::vec3(0, 2, 0), glm::vec3(1, 1, 1));
    crate->game_object().add_component<engine::RigidBody>();
    Idler* idlers[100];
    for (Idler*& idler : idlers) idler = world.create_object("Idler")->add_component<Idler>();

    // Warm up: starts, the first steps, the body settling and going to sleep.
    for (int i = 0; i < 300; ++i) world.tick(1.0 / 60);
    counting = true;
    for (int i = 0; i < 600; ++i) world.tick(1.0 / 60);
    counting = false;

    EXPECT_EQ(allocations, 0) << "allocations in 600 idle frames";
    EXPECT_EQ(idlers[99]->updates, 2 * 900);
    EXPECT_EQ(idlers[99]->fixed_updates, 750);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f) << "the crate fell and came to rest";
}

}  // namespace
