// An engine service that takes part in the frame (physics, audio, animation, render...).
#pragma once

namespace pf {

class Scene;

class System {
public:
    virtual ~System() = default;
    virtual void sceneLoaded(Scene&) {}       // after the new scene's Awake/OnEnable
    virtual void sceneUnloading(Scene&) {}    // before the old scene's objects are freed
    virtual void earlyUpdate() {}             // before Start/Update: input edges, trigger events
    virtual void afterRoutines() {}           // after routines, before LateUpdate: agents, animation, particles, audio
    virtual void endOfFrame() {}              // after OnGUI, before destroys: drawing
};

}  // namespace pf
