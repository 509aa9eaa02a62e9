#include "game/cutscenes/playDeathSound.h"

#include "platform/registry.h"

using namespace pf;

void playDeathSound::Start() { Invoke(&playDeathSound::ChangeScene, kLasts); }

void playDeathSound::Update() {
    if (!slowDown) return;
    // Scaled by frame time: at speed 1 a source at volume 1 is silent after about a second.
    float step = speed * Time::deltaTime();
    Alarm->setVolume(Alarm->volume() - step);
    MachinSound->setVolume(MachinSound->volume() - step);
}

void playDeathSound::PlaySqoushSFX() { SqushSound->SetActive(true); }

void playDeathSound::CanSlowDown() {
    Pellix->SetActive(false);
    slowDown = true;
}

void playDeathSound::ChangeScene() { SceneManager::LoadScene("EndAnimationWarehouse 1"); }

PF_REGISTER(playDeathSound, [](ClassBuilder<playDeathSound>& c) {
    c.field(PF_MEMBER(playDeathSound::SqushSound));
    c.field(PF_MEMBER(playDeathSound::Pellix));
    c.field(PF_MEMBER(playDeathSound::Alarm));
    c.field(PF_MEMBER(playDeathSound::MachinSound));
    c.step(PF_MEMBER(playDeathSound::PlaySqoushSFX));
    c.step(PF_MEMBER(playDeathSound::CanSlowDown));
    c.step(PF_MEMBER(playDeathSound::ChangeScene));
});
