/*
 * Writes small JSON materials to temporary files, loads them through engine::Material and checks
 * the tiling value by way of the getter, a clone and the reflected field. Malformed values must
 * give no material and log an error that quotes the key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/log.h"
#include "engine/render/material.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<engine::Material> load(const std::string& json) {
    const fs::path file = fs::temp_directory_path() /
                          ("cargame-tiling-" + std::to_string(std::random_device{}()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load_file opens it.
    std::ofstream(file) << json;
    auto m = engine::Material::load_file(file, {});
    fs::remove(file);
    return m;
}

TEST(MaterialTiling, ReadCopiedAndReflected) {
    EXPECT_EQ(engine::Material("plain").texture_tiling(), glm::vec2(1, 1));
    auto m = load(R"({"texture_tiling": [4, 0.5], "texture_offset": [0.25, 0]})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->texture_tiling(), glm::vec2(4, 0.5f));
    EXPECT_EQ(m->clone("copy")->texture_tiling(), glm::vec2(4, 0.5f));

    const engine::FieldInfo* field =
        engine::class_of<engine::Material>().find_field("texture_tiling");
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->address);
    *static_cast<glm::vec2*>(field->address(m.get())) = glm::vec2(2, 3);
    // The reflected address points into the live object, so a write through it shows up in the
    // getter.
    EXPECT_EQ(m->texture_tiling(), glm::vec2(2, 3));
}

TEST(MaterialTiling, BadValueIsAnErrorNamingTheKey) {
    for (const char* json : {R"({"texture_tiling": [1]})", R"({"texture_tiling": "big"})"}) {
        engine::LogCapture log;
        EXPECT_FALSE(load(json)) << json;
        EXPECT_TRUE(log.has(engine::LogLevel::Error, "\"texture_tiling\"")) << json;
    }
}

}  // namespace
