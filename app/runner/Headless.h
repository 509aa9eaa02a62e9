// The headless run: the whole game without a window or a sound device, stepped at a fixed
// time step, optionally driven by an input script.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/runner/GameRun.h"
#include "app/runner/Options.h"

namespace pf {
class Engine;
}

namespace app {

struct RunHooks {
    // Installs the scene catalogue instead of scanning the content folder (tests build
    // scenes in code). False, with `error`, when it cannot.
    std::function<bool(pf::Engine&, std::string& error)> installScenes;
    std::vector<std::string> story;  // the story's order among those scenes (first = start)
    std::FILE* err = stderr;         // failures and notes for the person running it
};

int RunHeadless(const Options& options, const RunHooks& hooks = {});

// --classes: every class scene files can name, with its fields and steps.
void PrintClasses(std::FILE* out);

}  // namespace app
