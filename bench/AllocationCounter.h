// Counts every heap allocation of the program, so a benchmark can show that a steady-state
// frame makes none. Linked into every benchmark program.
#pragma once

namespace bench {
long allocations();  // operator new calls since start
}
