#pragma once
// GL error checks for setup steps: a failed step names itself and the GL error,
// so a broken driver or a bad size is reported rather than drawn as black.

#include <string>

namespace engine {

// True when GL has no pending error; otherwise false with *why naming `step`
// and every pending error code. Clears the pending errors either way.
bool gl_check(const std::string& step, std::string* why);

}  // namespace engine
