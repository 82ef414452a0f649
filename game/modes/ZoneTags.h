#pragma once
// The tags of a level's trigger zones, shared by the rule components that
// react to them and the guide that points the way through them.

namespace zone_tags {

inline constexpr const char* kCheckpoint = "checkpoint";
inline constexpr const char* kPark = "park";

}  // namespace zone_tags
