/*
 * Checks that renderers share one material until one of them asks for its own, and that a material
 * file is either loaded or refused with an error. The sharing test keeps its material in the
 * process-wide asset library and empties that library at the end, while the clone test works on
 * local objects. The file tests pass `load_file` a lookup function, so the fixture resolves
 * texture names and not the library.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "render_test_files.h"

namespace {

using engine::Color;

TEST(Material, SharedUntilARendererAsksForItsOwn) {
    engine::World world;
    // The library takes ownership, so `paint` is a borrowed pointer, good until the `clear()` at
    // the end.
    auto* paint = static_cast<engine::Material*>(
        engine::AssetLibrary::instance().add(std::make_unique<engine::Material>("Paint")));
    auto* first = world.create_object("Car0")->add_component<engine::MeshRenderer>();
    auto* second = world.create_object("Car1")->add_component<engine::MeshRenderer>();
    first->set_shared_material(paint);
    second->set_shared_material(paint);

    paint->set_color({1, 0, 0, 1});
    EXPECT_EQ(second->shared_material()->color(), (Color{1, 0, 0, 1}));

    // `material()` copies the shared material on the first call and puts the copy in the slot, so
    // a second call returns the same pointer. The copy starts with the red set above and then goes
    // its own way: turning it blue leaves `paint` red.
    engine::Material* own = first->material();
    ASSERT_NE(own, paint);
    EXPECT_EQ(own->name(), "Paint (Instance)");
    EXPECT_EQ(own->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(first->material(), own);
    own->set_color({0, 0, 1, 1});
    EXPECT_EQ(paint->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(second->shared_material(), paint);

    // The console's `material` is the first slot, as drawn.
    const engine::FieldInfo* material =
        engine::class_of<engine::MeshRenderer>().find_field("material");
    EXPECT_EQ(std::get<engine::Asset*>(material->get(first)), own);
    // Writing the field puts `paint` itself back in the slot, in place of the renderer's copy.
    material->set(first, static_cast<engine::Asset*>(paint));
    EXPECT_EQ(first->shared_material(), paint);
    EXPECT_NE(first->material(), own);  // a fresh copy of the material now in the slot

    // A renderer that was given no material still returns one, and has a single slot for it.
    auto* bare = world.create_object("Crate")->add_component<engine::MeshRenderer>();
    ASSERT_TRUE(bare->material());
    EXPECT_EQ(bare->materials().size(), 1u);
    engine::AssetLibrary::instance().clear();
}

TEST(Material, CloneCopiesEverything) {
    engine::Texture stripes("stripes", 4, 4);
    engine::Material m("Body");
    m.set_color({0.2f, 0.4f, 0.6f, 0.8f});
    m.set_main_texture(&stripes);
    m.set_texture_offset({0.5f, 0.25f});
    auto copy = m.clone("Body 2");
    EXPECT_EQ(copy->name(), "Body 2");
    EXPECT_EQ(copy->color(), m.color());
    // The texture is not cloned with the material: both point to `stripes`.
    EXPECT_EQ(copy->main_texture(), &stripes);
    EXPECT_EQ(copy->texture_offset(), m.texture_offset());
}

class MaterialFileTest : public ::testing::Test {
  protected:
    // "road" is a texture, "cracked" a texture file that does not read.
    engine::Material::TextureLookup lookup() {
        // There are three outcomes: "road" gives the texture and false, "cracked" gives null and
        // true, and another name such as "grass" gives null and false, which `load_file` treats as
        // an error. The lambda captures `this`, so it must not outlive the fixture.
        return [this](const std::string& name) {
            return engine::Material::TextureFind{name == "road" ? &road : nullptr,
                                                 name == "cracked"};
        };
    }
    render_test::TempDir dir;
    engine::Texture road{"road", 64, 64};
};

TEST_F(MaterialFileTest, ReadsEveryKey) {
    const auto file = dir.path() / "Asphalt.json";
    render_test::write_text(
        file, R"({"color": [0.5, 0.5, 0.5, 1], "main_texture": "road", "texture_offset": [0, 2]})");
    auto m = engine::Material::load_file(file, lookup());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name(), "Asphalt");
    EXPECT_EQ(m->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(m->main_texture(), &road);
    EXPECT_EQ(m->texture_offset(), glm::vec2(0, 2));

    // No key is required: an empty object gives the default colour and no texture.
    render_test::write_text(file, "{}");
    m = engine::Material::load_file(file, lookup());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->color(), Color{});
    EXPECT_FALSE(m->main_texture());
}

// A texture whose file does not read costs the material its texture, not
// the material itself (and with it the scene): the lookup has warned.
TEST_F(MaterialFileTest, AnUnreadableTextureLeavesTheMaterialUntextured) {
    const auto file = dir.path() / "Cracked.json";
    render_test::write_text(file, R"({"color": [0, 1, 0, 1], "main_texture": "cracked"})");
    engine::LogCapture log;
    auto m = engine::Material::load_file(file, lookup());
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->main_texture());
    EXPECT_EQ(m->color(), (Color{0, 1, 0, 1}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MaterialFileTest, ErrorsNameTheFileAndTheKey) {
    // Each text is paired with a fragment of the error it must cause. A colour of three numbers, a
    // channel of 7 and an unknown key such as "shininess" are refused, not patched up or skipped.
    // In the last two the whole document is wrong, so the fragment is not a key.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"color": [1, 0, 0]})", "\"color\""},
        {R"({"color": [1, 0, 0, 7]})", "\"color\""},
        {R"({"color": "red"})", "\"color\""},
        {R"({"main_texture": "grass"})", "\"main_texture\""},
        {R"({"main_texture": 3})", "\"main_texture\""},
        {R"({"texture_offset": [1]})", "\"texture_offset\""},
        {R"({"shininess": 1})", "\"shininess\""},
        {R"([1, 2])", "one JSON object"},
        {R"({"color": [1, 0, 0, 1],)", "not valid JSON"},
    };
    const auto file = dir.path() / "Broken.json";
    for (const auto& [text, key] : cases) {
        SCOPED_TRACE(text);
        render_test::write_text(file, text);
        engine::LogCapture log;
        EXPECT_FALSE(engine::Material::load_file(file, lookup()));
        ASSERT_EQ(log.count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.has(engine::LogLevel::Error, file.string()));
        EXPECT_TRUE(log.has(engine::LogLevel::Error, key));
    }
}

}  // namespace
