#pragma once
// Shared assets (materials, textures, sound clips) live for the whole run and
// are found by kind and name; fields of components point at them.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Asset {
  public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& name() const { return name_; }
    virtual const char* asset_kind() const = 0;

  private:
    std::string name_;
};

// The library of loaded assets, by kind ("material", "texture", "clip") and
// name. A module registers a loader per kind; a miss asks the loader once.
class AssetLibrary {
  public:
    using Loader = std::function<std::unique_ptr<Asset>(const std::string& name)>;

    static AssetLibrary& instance();

    void set_loader(const std::string& kind, Loader loader);
    // The asset, loading it on first use; nullptr when no such asset exists.
    Asset* find(const std::string& kind, const std::string& name);
    // Adds an asset made by code (tests, per-renderer copies); the library owns it.
    Asset* add(std::unique_ptr<Asset> asset);
    // A loader that finds an asset's file but cannot use it (an image that
    // does not decode) marks the name once it has said why: find no longer
    // reads it, and what names it goes without it rather than failing whole.
    void mark_unreadable(const std::string& kind, const std::string& name);
    bool unreadable(const std::string& kind, const std::string& name) const;
    void clear();

  private:
    std::map<std::string, Loader> loaders_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Asset>> assets_;
    std::vector<std::unique_ptr<Asset>> unnamed_;
    std::set<std::pair<std::string, std::string>> unreadable_;
};

}  // namespace engine
