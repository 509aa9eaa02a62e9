#include "game/cutscenes/VantleAnimationManager.h"

#include "platform/registry.h"

using namespace pf;

void VantleAnimationManager::FadeIn() {
    FadeInGB->SetActive(true);
    Invoke(&VantleAnimationManager::GoNextScene, kFadeToNext);
}

void VantleAnimationManager::GoNextScene() { SceneManager::LoadScene("AnimationChaseScene 1"); }

PF_REGISTER(VantleAnimationManager, [](ClassBuilder<VantleAnimationManager>& c) {
    c.field("FadeInGB", &VantleAnimationManager::FadeInGB);
    c.step("FadeIn", &VantleAnimationManager::FadeIn);
    c.step("GoNextScene", &VantleAnimationManager::GoNextScene);
});
