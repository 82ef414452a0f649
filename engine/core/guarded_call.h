#pragma once
// Runs a callback of game code so that an exception it throws is logged and
// skipped: no exception crosses the frame loop. `describe` names the callback
// for the log ("Car.update on Player") and runs only when something was thrown.

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

// True when `f` returned normally.
template <class Describe, class F>
bool guarded_call(Describe&& describe, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string(describe()) + " threw: " + e.what());
    } catch (...) {
        Log::error(std::string(describe()) + " threw an unknown exception");
    }
    return false;
}

}  // namespace engine
