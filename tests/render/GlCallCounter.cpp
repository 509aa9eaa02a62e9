#include "tests/render/GlCallCounter.h"

#include <dlfcn.h>

#include "engine/render/Gl.h"

namespace {
int lookups = 0;
}

// Stands in front of the driver's own: everything linked into this program calls it first.
extern "C" GLint glGetUniformLocation(GLuint program, const GLchar* name) {
    using Lookup = GLint (*)(GLuint, const GLchar*);
    static const auto driver = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "glGetUniformLocation"));
    ++lookups;
    return driver ? driver(program, name) : -1;
}

namespace pf::testing {

int UniformLookups() { return lookups; }

}  // namespace pf::testing
