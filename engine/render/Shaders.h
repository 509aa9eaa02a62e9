// The renderer's GLSL programs. Sources carry no #version line: the same text compiles as
// GLSL 3.30 core on the desktop and GLSL ES 3.00 on phones, with only the header swapped.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Gl.h"

namespace pf::render {

struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
};

// Every program the renderer uses, by name, each mix of a shader's switches as one more.
const std::vector<ShaderSource>& AllShaders();
// A shader's name with the switches of `mix` (bit 0 its first) on: "lit TORCH_SHADOW". A
// switch is a #define, so what it leaves out costs nothing: on software GL a branch on a
// uniform still pays for both sides, every pixel.
std::string ShaderVariant(const char* shader, unsigned mix);
int ShaderSwitchCount(const char* shader);         // 0 for a shader without switches
const ShaderSource& FindShader(const char* name);  // aborts on an unknown name (a bug)

// "#version 330 core" or "#version 300 es" plus the precisions ES needs.
std::string ShaderHeader(gl::Dialect dialect);

// Compiles and links; 0 and a message naming the program and stage on failure.
GLuint CompileProgram(const ShaderSource& source, gl::Dialect dialect, std::string& error);

}  // namespace pf::render
