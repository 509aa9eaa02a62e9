#include "game/cutscenes/VantleAnimationManager.h"

#include "platform/registry.h"

using namespace pf;

void VantleAnimationManager::FadeIn() {
    FadeInGB->SetActive(true);
    Invoke(&VantleAnimationManager::GoNextScene, kFadeToNext);
}

void VantleAnimationManager::GoNextScene() { SceneManager::LoadScene("AnimationChaseScene 1"); }

PF_REGISTER(VantleAnimationManager, [](ClassBuilder<VantleAnimationManager>& c) {
    c.field(PF_MEMBER(VantleAnimationManager::FadeInGB));
    c.step(PF_MEMBER(VantleAnimationManager::FadeIn));
    c.step(PF_MEMBER(VantleAnimationManager::GoNextScene));
});
