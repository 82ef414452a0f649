/*
 * Compiles a vertex and a fragment shader, links them into one GL program and sets its uniforms by
 * name. build() swaps the new program in only after linking succeeds, so a failed rebuild leaves
 * the previous one usable. Call use() before set(), because glUniform calls act on the program
 * currently in use. Uniform locations are cached and belong to one linked program, so build() and
 * release() drop them.
 */
#include "engine/gl/gl_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/gl/gl_api.h"

namespace engine {

namespace {

std::string shader_log(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating null and is 0 when there is no log; one zeroed
    // byte then yields an empty string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string program_log(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// The compiled shader, or 0 with *why holding the driver's log.
GLuint compile_shader(GLenum kind, const char* source, const std::string& label, std::string* why) {
    const GLuint shader = glCreateShader(kind);
    // The prelude goes first because #version must precede the rest of the source. The null length
    // array below tells GL that both strings are null-terminated.
    const char* const parts[] = {GlProgram::kPrelude, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    if (why) *why = "the " + label + " shader does not compile: " + shader_log(shader);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    release();
}

void GlProgram::release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    locations_.clear();
}

bool GlProgram::build(const std::string& name, const char* vertex_source,
                      const char* fragment_source, std::string* why) {
    const GLuint vs = compile_shader(GL_VERTEX_SHADER, vertex_source, name + " vertex", why);
    if (!vs) return false;
    const GLuint fs = compile_shader(GL_FRAGMENT_SHADER, fragment_source, name + " fragment", why);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Shaders still attached are only marked for deletion here; GL frees them along with the
    // program, so both the success and the failure path are covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (why) *why = "the " + name + " program does not link: " + program_log(program);
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    locations_.clear();
    return true;
}

void GlProgram::use() const {
    glUseProgram(id_);
}

int GlProgram::location(const char* uniform) {
    auto it = locations_.find(uniform);
    // A name the linked program does not use gives -1, which is cached too. glUniform calls ignore
    // location -1, so setting such a uniform does nothing and costs one query.
    if (it == locations_.end())
        it = locations_.emplace(uniform, glGetUniformLocation(id_, uniform)).first;
    return it->second;
}

// Samplers are set through this overload as well: the value is the texture unit number, not the
// texture's id.
void GlProgram::set(const char* uniform, int value) {
    glUniform1i(location(uniform), value);
}
void GlProgram::set(const char* uniform, float value) {
    glUniform1f(location(uniform), value);
}
void GlProgram::set(const char* uniform, const glm::vec2& value) {
    glUniform2fv(location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const glm::vec3& value) {
    glUniform3fv(location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const glm::vec4& value) {
    glUniform4fv(location(uniform), 1, glm::value_ptr(value));
}
// GL_FALSE means no transpose: glm stores matrices column by column, as GL expects.
void GlProgram::set(const char* uniform, const glm::mat3& value) {
    glUniformMatrix3fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const glm::mat4& value) {
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine
