// Counts every heap allocation of the program, so a benchmark can show that a steady-state
// frame makes none. Linked into every benchmark program. The count is taken at malloc: the
// program's own malloc, calloc, realloc and aligned allocations stand in for the C library's,
// so Bullet, Recast, Detour and the standard library are counted with our own code (operator
// new allocates through malloc). Under a sanitizer, which owns malloc, only operator new is
// counted; level() says which. Allocations through operator new (ours and the standard
// library's) are also counted on their own: in a GL frame on software GL, the driver mallocs
// inside our draw calls, which only the malloc-level count sees.
#pragma once

namespace bench {
long allocations();     // heap allocations since start, on every thread
long newAllocations();  // of those, made through operator new
const char* level();    // "malloc" or "operator new"
}  // namespace bench
