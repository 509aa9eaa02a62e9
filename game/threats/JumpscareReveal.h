// The moment every scare ends in: the head right in front of the camera, the full-screen
// picture, the camera's "Shake", and the scare's next scene two seconds later with the player
// handed back free. Each scare brings its own lead-in and its own next scene; the crab, the
// pursuer and Dorvane's table scare all end through here.
#pragma once

#include <string_view>

#include "platform/animation.h"
#include "platform/engine.h"

namespace jumpscare {

// The face holds this long before the next scene loads.
inline constexpr float kRevealToLoad = 2.f;

// Holds the player where the scare caught him; `look` is what is left of the look (0 frozen).
void Freeze(float look);

// Shows `picture` and `head`, shakes the camera and schedules `loadStep` of `owner`.
void Reveal(pf::Behaviour& owner, pf::GameObject* picture, pf::GameObject* head,
            pf::Animator* cameraShake, std::string_view loadStep);

// Asks for `scene` and frees walking (and the look, when the scare slowed it) in the same step:
// the load lands at the end of the frame, so the next scene starts with a free player.
void LoadNext(std::string_view scene, bool freeLook);

}  // namespace jumpscare
