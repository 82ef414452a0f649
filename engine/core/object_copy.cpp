/*
 * Tests whether a subtree holds anything to keep, and only then makes its object, pose, components
 * and children in the current world. Component fields go across through reflection, with arrays
 * and records taken apart recursively down to plain values. The copied root is moved to the
 * source's world place last, since its parent may differ.
 */
#include "engine/core/object_copy.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/value_type.h"
#include "engine/core/world.h"

namespace engine {

namespace {

using Keep = std::function<bool(const ClassInfo&)>;

// Both addresses must hold a value of this same type. A plain value that fails is logged and the
// rest of the copy goes on.
void copy_value(void* to, const void* from, const ValueType& type) {
    switch (type.kind) {
        case Kind::Array: {
            const size_t n = type.size(from);
            // Sized before any element is addressed: a target of 5 taking a source of 3 becomes 3
            // long, then elements 0 to 2 are filled.
            type.resize(to, n);
            for (size_t i = 0; i < n; ++i)
                copy_value(type.at(to, i), type.at(const_cast<void*>(from), i), *type.element);
            return;
        }
        case Kind::Record:
            for (const FieldInfo& f : type.fields)
                copy_value(f.address(to), f.address(const_cast<void*>(from)), *f.type);
            return;
        case Kind::Binding:
            // A button's calls are behaviour, not looks.
            return;
        default: {
            std::string why;
            if (!write_value(to, type, read_value(from, type), &why))
                Log::error("copy_tree: a " + type.name + " value was not copied: " + why);
        }
    }
}

// Both components must be of the same class, as one set of field descriptions serves both. A field
// without an address needs a getter and a setter, or it is skipped.
void copy_fields(const Component& from, Component& to) {
    for (const ClassInfo* c = &from.class_info(); c; c = c->base())
        for (const FieldInfo& f : c->fields()) {
            if (f.address) {
                copy_value(f.address(&to), f.address(const_cast<Component*>(&from)), *f.type);
            } else if (f.get && f.set) {
                f.set(&to, f.get(&from));
            }
        }
}

bool keeps_something(const GameObject& object, const Keep& keep) {
    // An inactive object ends the search here, so nothing below it counts either.
    if (!object.active_in_hierarchy()) return false;
    for (const auto& c : object.components())
        if (c->alive() && keep(c->class_info())) return true;
    for (const GameObject* child : object.children())
        if (child->alive() && keeps_something(*child, keep)) return true;
    return false;
}

// Expects a source that already passed keeps_something; children are tested before each recursive
// call.
GameObject* copy_object(const GameObject& source, GameObject* parent, const Keep& keep) {
    GameObject* copy = World::current().create_object(source.name(), parent);
    copy->set_tag(source.tag());
    Transform& pose = copy->transform();
    pose.set_local_position(source.transform().local_position());
    pose.set_local_rotation(source.transform().local_rotation());
    pose.set_local_scale(source.transform().local_scale());
    for (const auto& c : source.components())
        if (c->alive() && keep(c->class_info()))
            if (Component* made = copy->add_component(c->class_info())) copy_fields(*c, *made);
    for (const GameObject* child : source.children())
        if (child->alive() && keeps_something(*child, keep)) copy_object(*child, copy, keep);
    return copy;
}

}  // namespace

GameObject* copy_tree(const GameObject& source, GameObject* parent, const Keep& keep) {
    if (!keeps_something(source, keep)) return nullptr;
    GameObject* copy = copy_object(source, parent, keep);
    // The local pose copied earlier gives another place under another parent; scale stays the
    // local one.
    copy->transform().set_position(source.transform().position());
    copy->transform().set_rotation(source.transform().rotation());
    return copy;
}

}  // namespace engine
