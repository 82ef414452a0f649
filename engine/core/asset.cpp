/*
 * Keeps one process-wide store of assets that find fills on demand: a request goes through the
 * cache, then the unreadable marks, then the loader registered for its kind, and the raw pointers
 * handed out stay owned by the library.
 */
#include "engine/core/asset.h"

namespace engine {

AssetLibrary& AssetLibrary::instance() {
    static AssetLibrary library;
    return library;
}

void AssetLibrary::set_loader(const std::string& kind, Loader loader) {
    loaders_[kind] = std::move(loader);
}

Asset* AssetLibrary::find(const std::string& kind, const std::string& name) {
    auto key = std::make_pair(kind, name);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();
    if (unreadable_.contains(key)) return nullptr;
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) return nullptr;
    std::unique_ptr<Asset> asset = loader->second(name);
    if (!asset) return nullptr;
    Asset* raw = asset.get();
    assets_.emplace(key, std::move(asset));
    return raw;
}

// An asset without a name, or whose kind and name are already taken, goes to unnamed_: it lives on
// behind the returned pointer, but find never returns it.
Asset* AssetLibrary::add(std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    auto key = std::make_pair(std::string(raw->asset_kind()), raw->name());
    if (!raw->name().empty() && !assets_.contains(key)) {
        assets_.emplace(key, std::move(asset));
    } else {
        unnamed_.push_back(std::move(asset));
    }
    return raw;
}

void AssetLibrary::mark_unreadable(const std::string& kind, const std::string& name) {
    unreadable_.emplace(kind, name);
}

bool AssetLibrary::unreadable(const std::string& kind, const std::string& name) const {
    return unreadable_.contains({kind, name});
}

// Loaders stay registered, so a later find loads afresh. Pointers handed out earlier dangle after
// this.
void AssetLibrary::clear() {
    assets_.clear();
    unnamed_.clear();
    unreadable_.clear();
}

}  // namespace engine
