#include "game/cutscenes/playDeathSound.h"

#include "platform/registry.h"

using namespace pf;

void playDeathSound::Start() { Invoke(&playDeathSound::ChangeScene, kLasts); }

void playDeathSound::Update() {
    if (!slowDown) return;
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
    c.field("SqushSound", &playDeathSound::SqushSound);
    c.field("Pellix", &playDeathSound::Pellix);
    c.field("Alarm", &playDeathSound::Alarm);
    c.field("MachinSound", &playDeathSound::MachinSound);
    c.step("PlaySqoushSFX", &playDeathSound::PlaySqoushSFX);
    c.step("CanSlowDown", &playDeathSound::CanSlowDown);
    c.step("ChangeScene", &playDeathSound::ChangeScene);
});
