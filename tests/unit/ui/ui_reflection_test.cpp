/*
 * Checks that the UI classes can be found by name in the type registry, can be created from there,
 * and expose the listed fields.
 */
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/ui/ui_types.h"

namespace {

TEST(UiReflection, ClassesAndConsolePropertiesAreFoundByName) {
    // Registration comes first because the lookups below go through the registry by name.
    engine::ui::register_types();
    const std::pair<const char*, std::vector<const char*>> classes[] = {
        {"RectTransform",
         {"anchor_min", "anchor_max", "pivot", "anchored_position", "size", "game_object"}},
        {"Canvas", {"enabled", "reference_resolution", "sort_order", "screen_size"}},
        {"Text", {"enabled", "text", "font_size", "color", "alignment"}},
        {"RichText", {"enabled", "text", "font_size", "color", "alignment"}},
        {"Image", {"enabled", "sprite", "color", "fill_amount", "fill_method", "preserve_aspect"}},
        {"Button", {"enabled", "interactable", "on_click"}},
    };
    for (const auto& [name, fields] : classes) {
        const engine::ClassInfo* info = engine::TypeRegistry::instance().find(name);
        // A missing class ends the test here, since the next lines dereference the pointer; a
        // missing field is only reported, so one run lists them all.
        ASSERT_TRUE(info) << name;
        EXPECT_TRUE(info->can_create()) << name;
        for (const char* field : fields)
            EXPECT_TRUE(info->find_field(field)) << name << "." << field;
    }
    const engine::FieldInfo* alignment =
        engine::TypeRegistry::instance().find("Text")->find_field("alignment");
    EXPECT_EQ(alignment->type->kind, engine::Kind::Enum);
    // An enum field must also carry its value names, not just its kind.
    EXPECT_FALSE(alignment->type->enum_values.empty());
    // The field is a list, so the kind to check is that of its element type.
    EXPECT_EQ(engine::TypeRegistry::instance()
                  .find("Button")
                  ->find_field("on_click")
                  ->type->element->kind,
              engine::Kind::Binding);
}

}  // namespace
