/*
 * Builds the one-line text of an error for logs.
 */
#include "packages/adnet/ad_error.h"

namespace adnet {

std::string AdError::to_string() const {
    return "code " + std::to_string(code) + " (" + domain + "): " + message;
}

}  // namespace adnet
