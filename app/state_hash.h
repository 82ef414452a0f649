#pragma once
// A 64-bit fingerprint of where a run ended: every rigid body's pose (by
// object path), the save store's keys and values, and the active scene's
// name. Two runs that end the same have the same hash on any machine, so a
// replay can be checked against its recording by one line of output.
//
// FNV-1a over the exact bits: floats as their IEEE bits with -0 counted as
// 0 (the same pose either way), texts and counts prefixed by their length.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/fnv1a.h"
#include "engine/core/prefs_file.h"

namespace engine {
class World;
}

namespace cargame {

class StateHash {
  public:
    // The hash of the world's live rigid bodies, the store's contents and the
    // active scene's name.
    static uint64_t of(engine::World& world, const engine::PrefsData& store);
    // 16 lower-case hex digits.
    static std::string hex(uint64_t hash);

    void add_bytes(const void* data, size_t size);
    void add_u64(uint64_t value);
    void add_float(float value);
    void add_text(std::string_view text);
    uint64_t value() const { return hash_.value(); }

  private:
    void add_bodies(engine::World& world);
    void add_store(const engine::PrefsData& store);

    engine::Fnv1a hash_;
};

}  // namespace cargame
