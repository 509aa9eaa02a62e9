// Keeps the crash report's scene and frame up to date from inside the frame loop (see
// CrashReport.h); a run adds one to its engine.
#pragma once

#include "app/runner/CrashReport.h"
#include "engine/core/Engine.h"
#include "engine/core/System.h"

namespace app {

class CrashWatch : public pf::System {
  public:
    void sceneLoaded(pf::Scene& scene) override { crash::NoteScene(scene.name()); }
    // Building the next scene runs its Awake steps before it counts as loaded.
    void sceneUnloading(pf::Scene& scene) override {
        crash::NoteScene(scene.name(), " (leaving it for the next scene)");
    }
    void earlyUpdate() override { crash::NoteFrame(pf::Engine::current().time().frameCount); }
};

}  // namespace app
