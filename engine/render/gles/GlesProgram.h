#pragma once
// The one shader program the OpenGL ES 2.0 renderer draws every quad with: premultiplied texel
// times premultiplied vertex colour (GLSL ES 1.00).
#include <GLES2/gl2.h>

#include <string>

namespace eng {

struct GlesShaderSources {
    const char* vertex;
    const char* fragment;
};

// Attribute locations, bound before linking.
enum GlesAttribute : GLuint { kGlesPosition = 0, kGlesTexCoord = 1, kGlesColor = 2 };

const GlesShaderSources& glesQuadShaders();

// Compiles and links the program; 0, with the compiler's or linker's words in `error`, when it
// cannot. Needs a current context.
GLuint buildGlesProgram(const GlesShaderSources& sources, std::string& error);

}  // namespace eng
