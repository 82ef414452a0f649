#pragma once
// A call of a named operation on a component, as UI buttons hold them:
// target component, operation name and its argument.

#include <string>

#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace engine {

class Component;

struct OpBinding {
    Ref<Component> target;
    std::string op;
    OpArg arg;

    // Runs the operation; false (with an error in the log) when the target
    // is gone or has no such operation, or the argument does not fit.
    bool invoke() const;
};

// Checks that `op` exists on the target's class and takes `arg`; the reason otherwise.
bool check_binding(const ClassInfo& target_class, const std::string& op, const OpArg& arg,
                   std::string* why);

}  // namespace engine
