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
    c.field(PF_MEMBER(V::BRRRR));
    c.field(PF_MEMBER(V::GunShot));
    c.field(PF_MEMBER(V::YouUI));
    c.field(PF_MEMBER(V::Nuke));
    c.field(PF_MEMBER(V::ShootUI));
    c.step(PF_MEMBER(V::TurnUOn));
    c.step(PF_MEMBER(V::TurnUOff));
    c.step(PF_MEMBER(V::GoBRRRR));
    c.step(PF_MEMBER(V::nukeEnd));
    c.step(PF_MEMBER(V::Shoot));
    c.step(PF_MEMBER(V::finishGame));
});
