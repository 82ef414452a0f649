#pragma once
// The tags of a level's trigger zones, shared by the rule components that
// react to them, the guide that points the way through them and the
// autopilot that drives through them.

namespace zone_tags {

inline constexpr const char* kCheckpoint = "checkpoint";
inline constexpr const char* kPark = "park";
// The driving school's lessons.
inline constexpr const char* kLeftIndicator = "Indicator";
inline constexpr const char* kRightIndicator = "indicator_right";
inline constexpr const char* kTraffic = "traffic";
inline constexpr const char* kDoubleLine = "doubleline";
inline constexpr const char* kStop = "stop";
// Ahead of a lesson's rule zone: its LessonHint tells what the rule asks.
inline constexpr const char* kHint = "hint";

}  // namespace zone_tags
