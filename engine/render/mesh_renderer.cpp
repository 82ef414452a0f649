/*
 * Manages a renderer's first material slot, which is shared until material() replaces it with a
 * copy held by the asset library.
 */
#include "engine/render/mesh_renderer.h"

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

void MeshRenderer::set_shared_material(Material* material) {
    if (materials_.empty()) {
        materials_.push_back(material);
    } else {
        materials_.front() = material;
    }
}

Material* MeshRenderer::material() {
    Material* first = shared_material();
    // The null test matters: before a copy exists own_copy_ is null too, so a missing first
    // material would match and be returned.
    if (first && first == own_copy_) return first;
    auto copy = first ? first->clone(first->name() + " (Instance)")
                      : std::make_unique<Material>("Default (Instance)");
    own_copy_ = static_cast<Material*>(AssetLibrary::instance().add(std::move(copy)));
    // With the copy in slot 0, the next call stops at the check above instead of cloning again.
    set_shared_material(own_copy_);
    return own_copy_;
}

}  // namespace engine
