#pragma once
// Whether this build may start threads. The browser build has none: threads
// there need the page to be cross-origin isolated, which also shuts out the
// third-party scripts an ad network brings. Without them the service thread
// runs its tasks in the frame and the save store flushes from the frame loop.

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
