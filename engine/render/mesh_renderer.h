#pragma once
// Draws a mesh (a built-in shape or a content mesh) with its materials at its
// object's transform. Materials are shared unless material() is asked for, which
// gives this renderer a copy of its own.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

class Material;

class MeshRenderer : public Behaviour {
    ENGINE_COMPONENT(MeshRenderer, Behaviour)
    static void describe(TypeInfo<MeshRenderer>& t);

    const std::string& mesh() const { return mesh_; }
    void set_mesh(std::string mesh) { mesh_ = std::move(mesh); }

    const std::vector<Material*>& materials() const { return materials_; }
    void set_materials(std::vector<Material*> materials) { materials_ = std::move(materials); }

    // The first material as shared with other renderers (nullptr when none).
    Material* shared_material() const;
    void set_shared_material(Material* material);
    // This renderer's own copy of its first material, made on first use and
    // kept by the asset library; changing it leaves other renderers alone.
    Material* material() { return material(0); }
    // The same for the material in `slot`; nullptr, with an error, when the
    // renderer has no such slot.
    Material* material(size_t slot);

  private:
    std::string mesh_ = "cube";
    std::vector<Material*> materials_;
    std::vector<Material*> own_copies_;  // by slot; null where none was made
};

}  // namespace engine
