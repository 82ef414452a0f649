#pragma once
// FNV-1a, 64 bits: the save file's checksum and the replay's state hash. Fed
// byte by byte, so the result does not depend on the machine's byte order.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Fnv1a {
  public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) state_ = (state_ ^ bytes[i]) * kPrime;
    }
    uint64_t value() const { return state_; }

    static uint64_t of(std::string_view bytes) {
        Fnv1a hash;
        hash.add(bytes.data(), bytes.size());
        return hash.value();
    }

  private:
    static constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
    static constexpr uint64_t kPrime = 0x100000001b3ull;

    uint64_t state_ = kOffsetBasis;
};

}  // namespace engine
