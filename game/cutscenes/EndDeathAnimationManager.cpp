#include "game/cutscenes/EndDeathAnimationManager.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void EndDeathAnimationManager::Start() {
    Cursor::setLockState(CursorLockMode::Locked);
    Cursor::setVisible(false);
    // GrrrGoDown begins false, so the growl climbs from this half level without waiting for
    // MoveIt. With MaxVolume 1 and speed 5 it goes from 0.5 to 1 in about 0.1 s.
    GhrrSound->setVolume(MaxVolume * 0.5f);
    DarkUI->SetActive(false);
}

void EndDeathAnimationManager::Update() {
    float step = speed * Time::deltaTime();
    float v = GhrrSound->volume();
    if (GrrrGoDown) {
        if (v > 0) GhrrSound->setVolume(std::max(0.f, v - step));
    } else if (v <= MaxVolume) {
        // Settles one frame's step above the top.
        GhrrSound->setVolume(v + step);
    }
}

void EndDeathAnimationManager::MoveIt() { GrrrGoDown = false; }
void EndDeathAnimationManager::StopIt() { GrrrGoDown = true; }
void EndDeathAnimationManager::Hit() { HitSound->Play(); }
void EndDeathAnimationManager::Squish() { SquishSound->Play(); }
void EndDeathAnimationManager::Squish2() { Squish2Sound->Play(); }
void EndDeathAnimationManager::Squish3() { Squish3Sound->Play(); }
// Squish3 is the one blow with a step to cut it short.
void EndDeathAnimationManager::stopSqush3() { Squish3Sound->Stop(); }
void EndDeathAnimationManager::DarkIt() { DarkUI->SetActive(true); }
void EndDeathAnimationManager::GoNext() { SceneManager::LoadScene("EndUiAnimations"); }

PF_REGISTER(EndDeathAnimationManager, [](ClassBuilder<EndDeathAnimationManager>& c) {
    using E = EndDeathAnimationManager;
    c.field(PF_MEMBER(E::GhrrSound));
    c.field(PF_MEMBER(E::speed));
    c.field(PF_MEMBER(E::MaxVolume));
    c.field(PF_MEMBER(E::HitSound));
    c.field(PF_MEMBER(E::SquishSound));
    c.field(PF_MEMBER(E::Squish2Sound));
    c.field(PF_MEMBER(E::Squish3Sound));
    c.field(PF_MEMBER(E::DarkUI));
    c.step(PF_MEMBER(E::MoveIt));
    c.step(PF_MEMBER(E::StopIt));
    c.step(PF_MEMBER(E::Hit));
    c.step(PF_MEMBER(E::Squish));
    c.step(PF_MEMBER(E::Squish2));
    c.step(PF_MEMBER(E::Squish3));
    c.step(PF_MEMBER(E::stopSqush3));
    c.step(PF_MEMBER(E::DarkIt));
    c.step(PF_MEMBER(E::GoNext));
});
