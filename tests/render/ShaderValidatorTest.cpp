// Every shader checked as GLSL ES 3.00 by the reference compiler, offline: phones get these
// exact texts, and a machine with no GLES context (most CI) must still catch a desktop-only
// construct.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Shaders.h"
#include "tests/support/Shell.h"

namespace fs = std::filesystem;
using namespace pf::render;

namespace {

// Runs the validator on one stage; the file's extension names the stage.
pf::testing::ShellOutcome validate(const std::string& text, const std::string& leaf) {
    const fs::path dir = fs::temp_directory_path() / ("pf-glsl-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / leaf;
    std::ofstream(file) << text;
    pf::testing::ShellOutcome v =
        pf::testing::RunShell("'" PF_GLSLANG_VALIDATOR "' '" + file.string() + "' 2>&1");
    fs::remove(file);
    return v;
}

}  // namespace

TEST(ShaderValidator, EveryShaderIsValidGlslEs300) {
    const std::string header = ShaderHeader(pf::gl::Dialect::Es30);
    ASSERT_EQ(header.rfind("#version 300 es\n", 0), 0u);
    ASSERT_EQ(AllShaders().size(), 25u);  // 12 shaders, three with switches: 4 + 8 + 4 mixes
    for (const ShaderSource& s : AllShaders()) {
        pf::testing::ShellOutcome vertex = validate(header + s.vertex, s.name + ".vert");
        EXPECT_EQ(vertex.exit, 0) << s.name << " vertex stage:\n" << vertex.said;
        pf::testing::ShellOutcome fragment = validate(header + s.fragment, s.name + ".frag");
        EXPECT_EQ(fragment.exit, 0) << s.name << " fragment stage:\n" << fragment.said;
    }
}

// What desktop GLSL forgives and GLSL ES does not: the check must be able to fail.
TEST(ShaderValidator, DesktopOnlyConstructsAreRefused) {
    const std::string header = ShaderHeader(pf::gl::Dialect::Es30);
    struct Case {
        const char* name;
        std::string body;
        bool ok;
    } cases[] = {
        {"fine", "out vec4 colour;\nvoid main() { float x = 1.0; colour = vec4(x); }\n", true},
        {"int to float", "out vec4 colour;\nvoid main() { float x = 1; colour = vec4(x); }\n",
         false},
        {"double", "out vec4 colour;\nvoid main() { double x = 1.0; colour = vec4(x); }\n", false},
        {"old texture call",
         "uniform sampler2D t;\nout vec4 colour;\nvoid main() { colour = texture2D(t, "
         "vec2(0.0)); }\n",
         false},
    };
    for (const Case& c : cases) {
        pf::testing::ShellOutcome v = validate(header + c.body, "case.frag");
        EXPECT_EQ(v.exit == 0, c.ok) << c.name << ":\n" << v.said;
    }
}
