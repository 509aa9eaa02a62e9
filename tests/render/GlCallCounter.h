// Counts the calls this test program makes to the GL driver's uniform lookup, so a test can
// show that drawing a frame asks for none.
#pragma once

namespace pf::testing {

int UniformLookups();  // glGetUniformLocation calls since the program started

}  // namespace pf::testing
