// An engine service that takes part in the frame (physics, audio, animation, render...).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class Scene;

class System {
  public:
    virtual ~System() = default;
    virtual void sceneLoaded(Scene&) {}     // after the new scene's Awake/OnEnable
    virtual void sceneUnloading(Scene&) {}  // before the old scene's objects are freed
    virtual void earlyUpdate() {}           // before Start/Update: input edges, trigger events
    virtual void afterRoutines() {
    }  // after routines, before LateUpdate: agents, animation, particles, audio
    virtual void endOfFrame() {}  // after OnGUI, before destroys: drawing
};

// Services register a factory beside their class; Engine::installServices makes one of each,
// lowest order first (input 0, physics 10, navigation 20, animation 30, particles 40, ui 50,
// audio 60, render 90).
struct SystemFactory {
    std::string name;
    int order = 0;
    std::function<std::unique_ptr<System>()> create;
};

namespace Systems {
bool add(std::string name, int order, std::function<std::unique_ptr<System>()> create);
const std::vector<SystemFactory>& all();  // sorted by order, then name
}  // namespace Systems

}  // namespace pf

// PF_REGISTER_SYSTEM(PhysicsWorld, 10): Engine::installServices() will create a PhysicsWorld.
#define PF_REGISTER_SYSTEM(T, ORDER)           \
    static const bool pfSystemRegistered_##T = \
        ::pf::Systems::add(#T, ORDER, [] { return std::unique_ptr<::pf::System>(new T()); })
