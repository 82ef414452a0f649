/*
 * Lets a renderer share materials until a caller asks for its own: materials_ holds what each slot
 * uses now, own_copies_ the last copy made for it, and a slot is private while the two match.
 */
#include "engine/render/mesh_renderer.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"

namespace engine {

void MeshRenderer::describe(TypeInfo<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh_);
    t.field("materials", &MeshRenderer::materials_);
    t.property<Material*>("material", &MeshRenderer::shared_material,
                          &MeshRenderer::set_shared_material);
}

Material* MeshRenderer::shared_material() const {
    return materials_.empty() ? nullptr : materials_.front();
}

// own_copies_ is left alone, so after a different material is set here, material(0) finds a
// mismatch and clones again.
void MeshRenderer::set_shared_material(Material* material) {
    if (materials_.empty()) {
        materials_.push_back(material);
    } else {
        materials_.front() = material;
    }
}

Material* MeshRenderer::material(size_t slot) {
    // With no materials, slot 0 is created to be filled below, while slot 1 still fails.
    if (slot == 0 && materials_.empty()) materials_.push_back(nullptr);
    if (slot >= materials_.size()) {
        Log::error("MeshRenderer on " + game_object().path() + " has no material " +
                   std::to_string(slot) + " (it has " + std::to_string(materials_.size()) + ")");
        return nullptr;
    }
    if (own_copies_.size() < materials_.size()) own_copies_.resize(materials_.size(), nullptr);
    Material*& current = materials_[slot];
    // Without the null test, an empty slot with no copy yet would match null to null and return
    // nullptr.
    if (current && current == own_copies_[slot]) return current;
    auto copy = current ? current->clone(current->name() + " (Instance)")
                        : std::make_unique<Material>("Default (Instance)");
    own_copies_[slot] = static_cast<Material*>(AssetLibrary::instance().add(std::move(copy)));
    current = own_copies_[slot];
    return current;
}

}  // namespace engine
