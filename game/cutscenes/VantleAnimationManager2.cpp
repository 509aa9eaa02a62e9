/*
 * Hides its three overlays at the start and then leaves the pace to named steps, which show them,
 * play the sounds and finally load the end screens. The steps keep no state of their own and do
 * not check that an earlier one has run.
 */
#include "game/cutscenes/VantleAnimationManager2.h"

#include "platform/registry.h"

using namespace pf;

void VantleAnimationManager2::Start() {
    YouUI->SetActive(false);
    Nuke->SetActive(false);
    ShootUI->SetActive(false);
}

void VantleAnimationManager2::TurnUOn() { YouUI->SetActive(true); }
void VantleAnimationManager2::TurnUOff() { YouUI->SetActive(false); }

void VantleAnimationManager2::GoBRRRR() {
    BRRRR->Play();
    BRRRR->setVolume(kDroneVolume);
}

// Nuke and ShootUI have no step that hides them, so once shown they stay up; YouUI can be switched
// both ways.
void VantleAnimationManager2::nukeEnd() { Nuke->SetActive(true); }

void VantleAnimationManager2::Shoot() {
    GunShot->Play();
    ShootUI->SetActive(true);
}

void VantleAnimationManager2::finishGame() { SceneManager::LoadScene("EndUiAnimations"); }

PF_REGISTER(VantleAnimationManager2, [](ClassBuilder<VantleAnimationManager2>& c) {
    using V = VantleAnimationManager2;
    c.field("BRRRR", &V::BRRRR);
    c.field("GunShot", &V::GunShot);
    c.field("YouUI", &V::YouUI);
    c.field("Nuke", &V::Nuke);
    c.field("ShootUI", &V::ShootUI);
    c.step("TurnUOn", &V::TurnUOn);
    c.step("TurnUOff", &V::TurnUOff);
    c.step("GoBRRRR", &V::GoBRRRR);
    c.step("nukeEnd", &V::nukeEnd);
    c.step("Shoot", &V::Shoot);
    c.step("finishGame", &V::finishGame);
});
