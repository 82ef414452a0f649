#pragma once
// Where a loaded ad came from; the game logs its text form.

#include <cstdint>
#include <string>

namespace adnet {

struct ResponseInfo {
    std::string response_id;
    std::string ad_unit_id;
    std::string adapter = "adnet.simulated";
    int64_t latency_ms = 0;

    // "response sim-7 for <unit> from adnet.simulated in 500 ms"
    std::string to_string() const;
};

}  // namespace adnet
