#pragma once
// Broadphase groups and masks. Bodies and static colliders push each other;
// triggers see only what has a body (a trigger on a body also sees static
// colliders); rays see only solid colliders, so a wheel ray passes through a
// low zone and still finds the road.

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace engine::collision_filter {

inline constexpr int kDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kKinematic = btBroadphaseProxy::KinematicFilter;
inline constexpr int kTrigger = btBroadphaseProxy::SensorTrigger;
inline constexpr int kBodyTrigger = 64;

inline constexpr int kDynamicMask = kDynamic | kStatic | kKinematic | kTrigger | kBodyTrigger;
inline constexpr int kStaticMask = kDynamic | kBodyTrigger;
inline constexpr int kKinematicMask = kDynamic | kTrigger | kBodyTrigger;
inline constexpr int kTriggerMask = kDynamic | kKinematic | kBodyTrigger;
inline constexpr int kBodyTriggerMask = kDynamic | kStatic | kKinematic | kTrigger | kBodyTrigger;

inline constexpr int kAnyGroup = kDynamic | kStatic | kKinematic | kTrigger | kBodyTrigger;

inline constexpr int kRayGroup = kDynamic;
inline constexpr int kRayMask = kDynamic | kStatic | kKinematic;

}  // namespace engine::collision_filter
