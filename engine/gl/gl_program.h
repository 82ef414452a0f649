#pragma once
// A linked GLSL program and its uniforms by name. Compile and link logs end up
// in the error text, so a shader that a driver refuses says why.

#include <string>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class GlProgram {
  public:
    // Put before every shader's source, which thus starts without a #version:
    // GLSL 3.30 core on the desktop, GLSL ES 3.00 with its precisions in the
    // browser (WebGL 2); one source serves both.
#ifdef __EMSCRIPTEN__
    static constexpr const char* kPrelude =
        "#version 300 es\n"
        "precision highp float;\n"
        "precision highp int;\n"
        "precision highp sampler2D;\n"
        "precision highp sampler2DShadow;\n";
#else
    static constexpr const char* kPrelude = "#version 330 core\n";
#endif

    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with *why (naming the program and holding the
    // driver's log) when either fails.
    bool build(const std::string& name, const char* vertex_source, const char* fragment_source,
               std::string* why);
    void use() const;
    bool built() const {
        return id_ != 0;
    }
    // Deletes the program (the context must be current); build() may make it again.
    void release();

    void set(const char* uniform, int value);
    void set(const char* uniform, float value);
    void set(const char* uniform, const glm::vec2& value);
    void set(const char* uniform, const glm::vec3& value);
    void set(const char* uniform, const glm::vec4& value);
    void set(const char* uniform, const glm::mat3& value);
    void set(const char* uniform, const glm::mat4& value);

  private:
    int location(const char* uniform);

    unsigned id_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
