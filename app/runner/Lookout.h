// What the player would notice of an object a script watches: the first frame it comes into
// the player's view, and every sound of it or below it as it starts. Each goes to the log,
// with its frame, for a test to time a meeting by ("watch Pellix: in view", "watch Pellix:
// heard Footstep"). A watch ends with its object, or its scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/audio.h"

namespace app {

class Lookout {
  public:
    // From the next frame on; `name` is how the log calls it.
    void watch(pf::GameObject& object, const std::string& name);
    // After each frame.
    void look(pf::Engine& engine);

  private:
    struct Watch {
        pf::Weak<pf::GameObject> object;
        std::string name;
        bool seen = false;
        std::vector<const pf::AudioSource*>
            playing;  // its sources playing last frame (compared only)
    };
    std::vector<Watch> watches_;
};

// The centre of one of the object's shapes (or one below it) lies in the view of the camera
// that draws, with nothing solid between: what a player would call seeing it.
bool InView(const pf::GameObject& object);

}  // namespace app
