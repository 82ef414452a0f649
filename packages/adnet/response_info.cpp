/*
 * Builds one readable line from the four fields, for the log.
 */
#include "packages/adnet/response_info.h"

namespace adnet {

std::string ResponseInfo::to_string() const {
    return "response " + response_id + " for " + ad_unit_id + " from " + adapter + " in " +
           std::to_string(latency_ms) + " ms";
}

}  // namespace adnet
