/*
 * Reduces the end state of a run to one number by feeding a running hash field by field. The
 * bodies go in first, then the store, then the active scene's name; changing that order or the way
 * a field is encoded changes the result, so hashes from before no longer compare. Numbers pass
 * through add_u64 and texts through add_text, and both end in add_bytes. Poses are copied out and
 * sorted by path beforehand.
 */
#include "app/state_hash.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"

namespace cargame {

namespace {

struct BodyPose {
    std::string path;
    glm::vec3 position;
    glm::quat rotation;
};

// In creation order first, so two bodies on objects of the same path keep
// one order from run to run after the stable sort.
std::vector<BodyPose> body_poses(engine::World& world) {
    std::vector<BodyPose> poses;
    for (engine::Component* c : world.components()) {
        if (!c->alive()) continue;
        if (const auto* body = dynamic_cast<const engine::RigidBody*>(c))
            poses.push_back({body->game_object().path(), body->transform().position(),
                             body->transform().rotation()});
    }
    std::stable_sort(poses.begin(), poses.end(),
                     [](const BodyPose& a, const BodyPose& b) { return a.path < b.path; });
    return poses;
}

}  // namespace

uint64_t StateHash::of(engine::World& world, const engine::PrefsData& store) {
    StateHash hash;
    hash.add_bodies(world);
    hash.add_store(store);
    hash.add_text(world.active_scene().name());
    return hash.value();
}

std::string StateHash::hex(uint64_t hash) {
    // Sixteen digits and the closing null; a small hash is padded with leading zeros, so 255 gives
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void StateHash::add_bytes(const void* data, size_t size) {
    hash_.add(data, size);
}

void StateHash::add_u64(uint64_t value) {
    // Byte by byte from the lowest, so the hash is the same on any byte order.
    for (int i = 0; i < 8; ++i) {
        // 0x0102 goes in as 02, 01 and six zero bytes.
        const auto byte = static_cast<unsigned char>(value >> (8 * i));
        add_bytes(&byte, 1);
    }
}

void StateHash::add_float(float value) {
    // -0 compares equal to 0, so this assignment drops its sign bit, which would otherwise change
    // the hash.
    if (value == 0.0f) value = 0.0f;
    add_u64(std::bit_cast<uint32_t>(value));
}

void StateHash::add_text(std::string_view text) {
    // Without the length, the texts ab and c would feed the same bytes as a and bc.
    add_u64(text.size());
    add_bytes(text.data(), text.size());
}

void StateHash::add_bodies(engine::World& world) {
    const std::vector<BodyPose> poses = body_poses(world);
    add_u64(poses.size());
    for (const BodyPose& pose : poses) {
        add_text(pose.path);
        for (int i = 0; i < 3; ++i) add_float(pose.position[i]);
        add_float(pose.rotation.w);
        add_float(pose.rotation.x);
        add_float(pose.rotation.y);
        add_float(pose.rotation.z);
    }
}

void StateHash::add_store(const engine::PrefsData& store) {
    // The map keeps its keys sorted.
    add_u64(store.size());
    for (const auto& [key, value] : store) {
        add_text(key);
        // The index marks which type follows, so a number and a text can't be confused. A negative
        // number is then widened without its sign, -1 becoming 0xFFFFFFFF.
        add_u64(value.index());
        if (const int32_t* number = std::get_if<int32_t>(&value))
            add_u64(static_cast<uint32_t>(*number));
        else
            add_text(std::get<std::string>(value));
    }
}

}  // namespace cargame
