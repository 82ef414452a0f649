/*
 * Runs an operation looked up by name on a component, once the name is found on its class and the
 * argument's kind matches exactly. invoke repeats that check before each run, because a binding
 * stores just a name and a value.
 */
#include "engine/core/op_binding.h"

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

namespace {

ArgKind kind_of(const OpArg& arg) {
    // The numbers are the positions of the alternatives in OpArg, so reordering them there breaks
    // this mapping; position 0 falls to None.
    switch (arg.index()) {
        case 1:
            return ArgKind::Int;
        case 2:
            return ArgKind::Bool;
        case 3:
            return ArgKind::String;
        default:
            return ArgKind::None;
    }
}

}  // namespace

bool check_binding(const ClassInfo& target_class, const std::string& op, const OpArg& arg,
                   std::string* why) {
    const OpInfo* info = target_class.find_op(op);
    if (!info) {
        if (why) *why = "unknown operation " + target_class.name() + "." + op;
        return false;
    }
    if (info->arg != kind_of(arg)) {
        if (why)
            *why = target_class.name() + "." + op + " takes " + arg_kind_name(info->arg) +
                   " argument, not " + arg_kind_name(kind_of(arg));
        return false;
    }
    return true;
}

bool OpBinding::invoke() const {
    Component* c = target.get();
    if (!c) {
        Log::error("button binding to " + op + ": the target component is gone");
        return false;
    }
    std::string why;
    if (!check_binding(c->class_info(), op, arg, &why)) {
        Log::error("button binding: " + why);
        return false;
    }
    // find_op cannot return null here, since check_binding just found the same name in the same
    // class.
    c->class_info().find_op(op)->invoke(c, arg);
    return true;
}

}  // namespace engine
