#include "platform/statics.h"

#include <vector>

#include "engine/core/ProcessState.h"

namespace pf::Statics {
namespace {
// Built on first use, as the registrations run from static initialisers in any order.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> all;
    return all;
}
}  // namespace

void addReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void resetAll() {
    for (const std::function<void()>& reset : resets()) reset();
}

// A fresh process starts with every class-wide value at its default.
PF_PROCESS_RESET(resetAll);

}  // namespace pf::Statics
