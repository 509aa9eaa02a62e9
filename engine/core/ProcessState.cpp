#include "engine/core/ProcessState.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"

namespace pf::ProcessState {

namespace {
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> r;
    return r;
}
}  // namespace

bool addReset(void (*reset)()) {
    resets().push_back(reset);
    return true;
}

void resetAll() {
    // A running engine's scene still points into the libraries this frees.
    if (Engine::currentOrNull()) {
        std::fprintf(stderr, "fatal: process state reset while an engine runs\n");
        std::abort();
    }
    for (auto* reset : resets()) reset();
}

}  // namespace pf::ProcessState
