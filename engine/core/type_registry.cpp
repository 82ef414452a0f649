/*
 * Holds the class descriptions and answers lookups by name or C++ type. Member lookups walk from a
 * class up its base pointers, and the registry owns every ClassInfo, so the pointers handed out
 * stay valid as more classes are added.
 */
#include "engine/core/type_registry.h"

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

const char* arg_kind_name(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "int";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::String:
            return "string";
    }
    return "?";
}

// Compares addresses, which works because class_of keeps a single ClassInfo per class. A class
// counts as being itself.
bool ClassInfo::is_a(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        if (c == &other) return true;
    return false;
}

std::unique_ptr<Component> ClassInfo::create() const {
    return factory_ ? factory_() : nullptr;
}

const FieldInfo* ClassInfo::find_field(const std::string& name) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const FieldInfo& f : c->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

// The nearest class wins, so a derived operation hides a base one of the same name. Within one
// class the first registered wins.
const OpInfo* ClassInfo::find_op(const std::string& name) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const OpInfo& o : c->ops_)
            if (o.name == name) return &o;
    return nullptr;
}

const FieldInfo* ClassInfo::find_static(const std::string& name) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const FieldInfo& f : c->statics_)
            if (f.name == name) return &f;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

ClassInfo& TypeRegistry::add(std::string name, std::type_index type, const ClassInfo* base) {
    auto info = std::make_unique<ClassInfo>(name, type, base);
    ClassInfo* raw = info.get();
    // Set even when the name is taken, so a shadowed class can still be found by its type.
    by_type_[type] = raw;
    if (by_name_.contains(name)) {
        // Kept alive for the class that registered it, but never found by name.
        Log::error("reflection: two classes are named \"" + name + "\"; the first keeps the name");
        shadowed_.push_back(std::move(info));
    } else {
        by_name_[name] = std::move(info);
    }
    return *raw;
}

const ClassInfo* TypeRegistry::find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

const ClassInfo* TypeRegistry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

// Comes out sorted by name, as the map is ordered, and leaves out shadowed classes.
std::vector<const ClassInfo*> TypeRegistry::all() const {
    std::vector<const ClassInfo*> out;
    for (const auto& [name, info] : by_name_) out.push_back(info.get());
    return out;
}

}  // namespace engine
