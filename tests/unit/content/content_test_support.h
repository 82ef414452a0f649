/*
 * Gives each content test its own directory tree, a loader over the tree's two roots, and free
 * functions that read component state by field name instead of through C++ members. SetUp leaves a
 * build list and the Menu scene it names, so a test writes just the files it is about, calls
 * loader(), and compares error lines with scene_file() or prefab_file(). The reading helpers for
 * components all start from field_info() and add the address or element type they need.
 */
#pragma once
// Test components covering every kind of reflected field, and a pair of
// temporary content roots (an extra folder searched first, then the
// "shipped" one with the build list) that tests write files into.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/op_binding.h"
#include "engine/core/scene.h"
#include "engine/core/value_type.h"
#include "tests/support/probe_types.h"

namespace content_test {

// The parent folders are made first because an output stream does not create them; an existing
// file is replaced. Binary mode keeps the bytes exactly as given.
inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Two content roots in a fresh temporary folder: extra() (fixtures, searched
// first) and shipped() (last, with build.json).
class ContentTest : public ::testing::Test {
  protected:
    // A derived fixture calls this before it writes anything, since base_ is empty until then.
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test programs running side by side, the counter separates tests
        // within one: the third test in process 812 gets "cargame-content-812-2".
        base_ = std::filesystem::temp_directory_path() /
                ("cargame-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(base_);
        register_probe_types();
        engine::Log::set_print(false);
        write_build_list(R"({"first": "Menu", "scenes": ["Menu"]})");
        write_scene(shipped(), "Menu", R"({"objects": [{"name": "Title"}]})");
    }
    void TearDown() override {
        // Printing is a process-wide switch, so it is turned back on for whatever test runs next.
        engine::Log::set_print(true);
        std::filesystem::remove_all(base_);
    }

    // SetUp writes nothing here; the folder appears when a test first writes a file into it.
    std::filesystem::path extra() const { return base_ / "fixtures"; }
    std::filesystem::path shipped() const { return base_ / "content"; }
    std::unique_ptr<engine::ContentLoader> loader() const {
        return std::make_unique<engine::ContentLoader>(
            std::vector<std::filesystem::path>{extra(), shipped()});
    }

    void write_build_list(const std::string& text) { write_file(shipped() / "build.json", text); }
    static void write_scene(const std::filesystem::path& root, const std::string& name,
                            const std::string& text) {
        write_file(root / "scenes" / (name + ".json"), text);
    }
    static void write_prefab(const std::filesystem::path& root, const std::string& name,
                             const std::string& text) {
        write_file(root / "prefabs" / (name + ".json"), text);
    }
    // How error lines name a file.
    static std::string shown(const std::filesystem::path& p) {
        // Works on the text of the path alone, so the file need not exist: "a/./b/../c.json"
        // becomes "a/c.json".
        return p.lexically_normal().generic_string();
    }
    // Assumes the scene was written under extra(); for one in shipped(), pass its path to shown().
    std::string scene_file(const std::string& name) const {
        return shown(extra() / "scenes" / (name + ".json"));
    }
    std::string prefab_file(const std::string& name) const {
        return shown(extra() / "prefabs" / (name + ".json"));
    }

    std::filesystem::path base_;
};

// Reflection helpers: read a field of a component as the console would.
inline const engine::FieldInfo& field_info(const engine::Component& c, const std::string& name) {
    const engine::FieldInfo* f = c.class_info().find_field(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
}

inline void* field_address(engine::Component& c, const std::string& name) {
    return field_info(c, name).address(&c);
}

inline engine::Value read_field(engine::Component& c, const std::string& name) {
    const engine::FieldInfo& f = field_info(c, name);
    // A property is read through its getter; other fields are read straight from memory using
    // their type.
    if (f.is_property()) return f.get(&c);
    return engine::read_value(f.address(&c), *f.type);
}

inline size_t array_size(engine::Component& c, const std::string& name) {
    return field_info(c, name).type->size(field_address(c, name));
}

// The array type finds where element i lies, and the element type says how to read it. The field
// must be an array and i below array_size().
inline engine::Value read_element(engine::Component& c, const std::string& name, size_t i) {
    const engine::ValueType& t = *field_info(c, name).type;
    return engine::read_value(t.at(field_address(c, name), i), *t.element);
}

inline engine::Value read_member(void* record, const engine::ValueType& type,
                                 const std::string& name) {
    const engine::FieldInfo* f = type.find_field(name);
    EXPECT_NE(f, nullptr) << name;
    return engine::read_value(f->address(record), *f->type);
}

template <class T>
T* component_at(engine::Scene& scene, const std::string& path) {
    // A wrong path fails the test but does not end it, so callers get null and check for it before
    // use.
    engine::GameObject* o = scene.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->get_component<T>() : nullptr;
}

}  // namespace content_test
