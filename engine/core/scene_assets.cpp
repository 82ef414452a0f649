/*
 * Collects asset pointers by walking the reflection data of the world's live components. Each
 * component's fields are searched from its own class up through its bases, and values are followed
 * recursively through arrays and records. One gatherer serves the whole walk, so an asset shared
 * by several components is listed once.
 */
#include "engine/core/scene_assets.h"

#include <unordered_set>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/core/value_type.h"
#include "engine/core/world.h"

namespace engine {

namespace {

class AssetGatherer {
  public:
    void component(Component& c) {
        for (const ClassInfo* info = &c.class_info(); info; info = info->base()) {
            for (const FieldInfo& f : info->fields()) field(&c, f);
        }
    }

    std::vector<Asset*> take() { return std::move(assets_); }

  private:
    void field(void* owner, const FieldInfo& f) {
        if (f.address) {
            // A field with an address is searched in place, nested values included; one with only
            // a getter is read just when its type is an asset, so arrays and records behind a
            // getter are not entered.
            value(f.address(owner), *f.type);
        } else if (f.get && f.type->kind == Kind::Asset) {
            const Value v = f.get(owner);
            if (Asset* const* a = std::get_if<Asset*>(&v)) add(*a);
        }
    }

    void value(void* address, const ValueType& type) {
        switch (type.kind) {
            case Kind::Asset:
                add(type.get_asset(address));
                break;
            case Kind::Array:
                for (size_t i = 0, n = type.size(address); i < n; ++i)
                    value(type.at(address, i), *type.element);
                break;
            case Kind::Record:
                for (const FieldInfo& f : type.fields) field(address, f);
                // The record's own address becomes the owner its fields are resolved against.
                break;
            default:
                break;
        }
    }

    void add(Asset* asset) {
        // The set filters repeats while the vector keeps the order: A, B, null, A gives A, B.
        if (asset && seen_.insert(asset).second) assets_.push_back(asset);
    }

    std::vector<Asset*> assets_;
    std::unordered_set<const Asset*> seen_;
};

}  // namespace

std::vector<Asset*> assets_in_scenes(const World& world) {
    AssetGatherer gatherer;
    for (Component* c : world.components()) {
        // The component list may hold null or dead entries, so both are skipped.
        if (c && c->alive()) gatherer.component(*c);
    }
    return gatherer.take();
}

}  // namespace engine
