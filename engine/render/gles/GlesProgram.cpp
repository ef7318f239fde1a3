/*
 * Compiles a vertex and a fragment shader, links them into one program and hands back its name,
 * ready to draw from texture unit 0. Every failure deletes what was made so far, puts a message in
 * `error` and returns 0. The attribute locations are fixed here so that the vertex layout can be
 * set up without asking the program for them.
 */
#include "engine/render/gles/GlesProgram.h"

#include <vector>

namespace eng {

namespace {

// Positions arrive in clip space. Texture coordinates need high precision where the fragment
// stage has it: a medium-precision float cannot address every texel of a large atlas page.
const char* const kVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Both factors are premultiplied, so the product is too: texel (0.5, 0, 0, 0.5) times colour (0.5,
// 0.5, 0.5, 0.5) gives (0.25, 0, 0, 0.25).
const char* const kFragment = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec2 v_texCoord;
varying lowp vec4 v_color;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the terminating zero, so 1 means an empty log.
    if (length <= 1) return "no details";
    std::vector<char> text(size_t(length) + 1, '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    for (char& c : s)
        if (c == '\n') c = ' ';  // one log line
    return s;
}

GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    if (!shader) {
        error = "cannot create a shader";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader, so it is read before the delete.
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const GlesShaderSources& glesQuadShaders() {
    static const GlesShaderSources sources{kVertex, kFragment};
    return sources;
}

GLuint buildGlesProgram(const GlesShaderSources& sources, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, sources.vertex, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, sources.fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at the next link, so these calls must come before glLinkProgram.
    glBindAttribLocation(program, kGlesPosition, "a_position");
    glBindAttribLocation(program, kGlesTexCoord, "a_texCoord");
    glBindAttribLocation(program, kGlesColor, "a_color");
    glLinkProgram(program);
    // An attached shader is only marked for deletion; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "link: " + infoLog(program, true);
        glDeleteProgram(program);
        return 0;
    }
    // glUniform1i writes to the program in use, hence this call first; the program stays in use on
    // return.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return program;
}

}  // namespace eng
