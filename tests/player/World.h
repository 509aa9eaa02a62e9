// Tiny scenes built in code: an engine with every service, a scene under construction, and a
// player rig (mover, view holder with camera, joystick, footstep sources) on demand.
#pragma once

#include <string_view>

#include "game/player/DialogInteractable.h"
#include "game/player/FirstPersonController.h"
#include "platform/statics.h"
#include "tests/player/Fakes.h"
#include "tests/support/GameWorld.h"

constexpr float kDt = 1.f / 60;

// Warnings stay in the log with the info lines: the checks look for a line whatever its level.
struct World : GameWorld {
    explicit World(float dt = kDt) : GameWorld("Test", dt, Warnings::InLog) {
        pf::Statics::resetAll();
    }
    ~World() { pf::Statics::resetAll(); }
};

// The player as the controller needs it, with a fake mover unless a test adds a real one.
struct Rig {
    pf::GameObject* player = nullptr;
    pf::GameObject* holder = nullptr;
    pf::Camera* camera = nullptr;
    FirstPersonController* fpc = nullptr;
    FakeMover* mover = nullptr;  // null when the real capsule is used
    pf::CharacterController* capsule = nullptr;
    pf::GameObject* stickObj = nullptr;
    FakeJoystick* stick = nullptr;
    FakeAudio *walk = nullptr, *run = nullptr, *crouch = nullptr, *jump = nullptr;

    static Rig build(World& w, pf::Vec3 pos = {0, 0, 0}, bool realCapsule = false,
                     std::string_view name = "Player");
};

inline Rig Rig::build(World& w, pf::Vec3 pos, bool realCapsule, std::string_view name) {
    Rig r;
    r.player = w.object(name, pos);
    r.player->tag = "Player";
    if (realCapsule) {
        r.capsule = w.add<pf::CharacterController>(r.player, "CharacterController");
    } else {
        r.mover = w.add<FakeMover>(r.player, "FakeMover");
        r.capsule = r.mover;
    }
    r.holder = w.object("CameraHolder", {0, 0.8f, 0}, r.player);
    r.camera = w.add<pf::Camera>(r.holder, "Camera");
    r.stickObj = w.object("Joystick", {0, 0, 0}, r.player);
    r.stick = w.add<FakeJoystick>(r.stickObj, "FakeJoystick");
    pf::GameObject* sounds = w.object("Sounds", {0, 0, 0}, r.player);
    r.walk = w.add<FakeAudio>(sounds, "FakeAudio");
    r.run = w.add<FakeAudio>(sounds, "FakeAudio");
    r.crouch = w.add<FakeAudio>(sounds, "FakeAudio");
    r.jump = w.add<FakeAudio>(sounds, "FakeAudio");
    r.fpc = w.add<FirstPersonController>(r.player, "FirstPersonController");
    r.fpc->playerCameraHolder = r.holder;
    r.fpc->joystick = r.stick;
    r.fpc->joystickObj = r.stickObj;
    r.fpc->walkAudioSource = r.walk;
    r.fpc->runAudioSource = r.run;
    r.fpc->crouchAudioSource = r.crouch;
    r.fpc->jumpAudioSource = r.jump;
    r.fpc->interactionRayPoint = {0.5f, 0.5f, 0};
    return r;
}
