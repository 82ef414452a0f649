#pragma once
// The listeners told of each claim, with the index of the reward claimed.

#include <cstdint>

#include "engine/core/notification.h"

namespace rewards {

using ClaimNotification = engine::Notification<int32_t>;

}  // namespace rewards
