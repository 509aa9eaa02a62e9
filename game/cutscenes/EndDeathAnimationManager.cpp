/*
 * Plays out an ending in steps called by name while Update moves the growl's volume a little each
 * frame. The steps MoveIt and StopIt only flip GrrrGoDown, and Update reads that flag to raise or
 * lower the volume. The remaining steps act at once: they play or stop a sound, show the dark
 * screen or load the next scene.
 */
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

// Step names are strings apart from the method names, so renaming a method leaves the old name in
// use by callers.
PF_REGISTER(EndDeathAnimationManager, [](ClassBuilder<EndDeathAnimationManager>& c) {
    using E = EndDeathAnimationManager;
    c.field("GhrrSound", &E::GhrrSound);
    c.field("speed", &E::speed);
    c.field("MaxVolume", &E::MaxVolume);
    c.field("HitSound", &E::HitSound);
    c.field("SquishSound", &E::SquishSound);
    c.field("Squish2Sound", &E::Squish2Sound);
    c.field("Squish3Sound", &E::Squish3Sound);
    c.field("DarkUI", &E::DarkUI);
    c.step("MoveIt", &E::MoveIt);
    c.step("StopIt", &E::StopIt);
    c.step("Hit", &E::Hit);
    c.step("Squish", &E::Squish);
    c.step("Squish2", &E::Squish2);
    c.step("Squish3", &E::Squish3);
    c.step("stopSqush3", &E::stopSqush3);
    c.step("DarkIt", &E::DarkIt);
    c.step("GoNext", &E::GoNext);
});
