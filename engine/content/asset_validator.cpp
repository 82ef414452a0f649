/*
 * Tries to read the mesh and image files under each content root, and looks up the mesh names
 * found in expanded object plans. The two checks are independent and share only the roots and the
 * report they add to. The name check walks the plan trees, picks out the mesh field of each
 * renderer and passes it to check_mesh_name, which decides whether the name can be resolved.
 */
#include "engine/content/asset_validator.h"

#include "engine/content/content_files.h"
#include "engine/content/content_report.h"
#include "engine/render/image_file.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/resources.h"

namespace engine {

namespace {

const std::vector<std::string> kMeshExtensions{".obj"};

}  // namespace

// Only a reference to the roots is kept, so the caller's vector must outlive this object.
AssetValidator::AssetValidator(const std::vector<std::filesystem::path>& roots) : roots_(roots) {}

void AssetValidator::check_files(ContentReport& report) const {
    for (const auto& root : roots_) {
        for (const auto& file : content_files(root / "meshes", kMeshExtensions)) {
            const std::string problem = MeshLibrary::file_problem(file);
            if (!problem.empty()) report.add_line(problem);
        }
        for (const auto& file : content_files(root / "textures", Resources::kTextureExtensions)) {
            std::string why;
            if (!ImageFile::decode(file, &why))
                report.add_line("texture " + shown_path(file) + " " + why);
        }
    }
}

void AssetValidator::check_meshes(const std::vector<ObjectPlan>& plans,
                                  ContentReport& report) const {
    const ClassInfo& renderer = class_of<MeshRenderer>();
    for (const ObjectPlan& plan : plans) {
        for (const ComponentSpec& component : plan.components) {
            // Types are compared by the address of their ClassInfo, so only components of exactly
            // MeshRenderer are looked at.
            if (component.type != &renderer) continue;
            for (const FieldSpec& field : component.fields)
                if (field.name == "mesh") check_mesh_name(field, report);
        }
        check_meshes(plan.children, report);
    }
}

void AssetValidator::check_mesh_name(const FieldSpec& field, ContentReport& report) const {
    // A value of the wrong kind is reported where the field is written.
    if (!field.value || !field.value->is_string()) return;
    const auto& name = field.value->get_ref<const std::string&>();
    // Order matters: a built-in name needs no file, and a name that is not plain is refused before
    // it is used in a file search.
    if (MeshLibrary::is_built_in(name)) return;
    std::string problem;
    if (!Resources::is_plain_name(name))
        problem = "the mesh \"" + name + "\" is not a plain file name in meshes/";
    else if (!Resources::find_file(roots_, "meshes", name, kMeshExtensions))
        problem = "no mesh \"" + name + "\": it is not built in and no content folder has meshes/" +
                  name + ".obj";
    if (!problem.empty())
        report.error(field.origin.file,
                     field.origin.object_path + "#" + class_of<MeshRenderer>().name() + ".mesh",
                     problem);
}

}  // namespace engine
