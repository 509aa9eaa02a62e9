// Class-wide values: the static members a class keeps across scene loads (the one player, a
// speed multiplier, the accessibility choices, "died once"). Each class lists its own beside
// its class table, and the value each has when the program starts is its default, so a test
// fixture puts every one of them back with one call instead of knowing who holds what.
//
//   PF_KEEP_STATICS(FirstPersonController::SpeedM, FirstPersonController::CamSpeedM);
#pragma once

#include <functional>

#include "platform/registry.h"

namespace pf::Statics {

void addReset(std::function<void()> reset);  // runs at every resetAll, in registration order
void resetAll();  // every kept value back to its default, then every reset of its own

// Keeps `variable` with the value it holds now (at static initialisation: its default).
template <class T>
bool keep(T& variable) {
    addReset([&variable, initial = T(variable)] { variable = initial; });
    return true;
}

// Keeps each of them as keep does; always true (it initialises a static).
template <class... T>
bool keepAll(T&... variables) {
    return (keep(variables) && ...);
}

}  // namespace pf::Statics

// Registers class-wide values with their defaults; write it below the class table.
#define PF_KEEP_STATICS(...) \
    static const bool PF_CONCAT(pfStatics_, __LINE__) = ::pf::Statics::keepAll(__VA_ARGS__)
// Registers a reset of its own, for class-wide state that is more than a value.
#define PF_RESET_STATICS(fn) \
    static const bool PF_CONCAT(pfStaticsReset_, __LINE__) = (::pf::Statics::addReset(fn), true)
