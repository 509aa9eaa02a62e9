/*
 * Holds the steps the scares share, passing the player's state through two static factors of
 * FirstPersonController. Being static they outlast a scene load, so each Freeze needs a later
 * LoadNext.
 */
#include "game/threats/JumpscareReveal.h"

#include "game/player/FirstPersonController.h"

using namespace pf;

namespace jumpscare {

void Freeze(float look) {
    FirstPersonController::SpeedM = 0;
    FirstPersonController::CamSpeedM = look;
}

void Reveal(Behaviour& owner, GameObject* picture, GameObject* head, Animator* cameraShake,
            std::string_view loadStep) {
    picture->SetActive(true);
    owner.Invoke(loadStep, kRevealToLoad);
    head->SetActive(true);
    cameraShake->SetBool("Shake", true);
}

void LoadNext(std::string_view scene, bool freeLook) {
    SceneManager::LoadScene(scene);
    FirstPersonController::SpeedM = 1;
    // Otherwise the look factor keeps its present value.
    if (freeLook) FirstPersonController::CamSpeedM = 1;
}

}  // namespace jumpscare
