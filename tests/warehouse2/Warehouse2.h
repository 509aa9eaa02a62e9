// The second warehouse's scripts built in code, a cluster at a time: the rescue (cell, tool,
// thanks, follower), a keypad in any of its modes, the exit door, the computer and the room
// hiding, on the shared panels and a player. Trigger steps are called directly; keys go down
// frame by frame; scenes the keypads load are made on demand and only named.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/conversation/Trigger.h"
#include "game/levels/warehouse/Collider2CheckIfAllDone.h"
#include "game/levels/warehouse/GrivelFolowPlayerManager.h"
#include "game/levels/warehouse/KeyPad.h"
#include "game/levels/warehouse/PickUpTool.h"
#include "game/levels/warehouse/Thankyou.h"
#include "game/levels/warehouse/TriggerGrivel.h"
#include "game/levels/warehouse/Windows98.h"
#include "game/levels/warehouse/checkIfEverythingIsDone.h"
#include "game/levels/warehouse/computerRoomSystem.h"
#include "game/player/SmartDoor.h"
#include "game/visibility/SmartOpz2.h"
#include "platform/animation.h"
#include "platform/navigation.h"
#include "tests/support/GameWorld.h"

// 10 ms frames: the 0.2 s swing, the 0.25 s hide, the 0.4 s gate and the 1 s thanks fall on
// whole frames.
constexpr float kDt = 0.01f;

class CountingAudioSource : public QuietAudioSource {
  public:
    int plays = 0;
    void Play() override { ++plays; }
};

class FakeAnimator : public pf::Animator {
  public:
    std::map<std::string, bool, std::less<>> flags;
    int sets = 0;
    void SetBool(std::string_view flag, bool value) override {
        flags[std::string(flag)] = value;
        ++sets;
    }
    bool GetBool(std::string_view flag) const override {
        auto it = flags.find(flag);
        return it != flags.end() && it->second;
    }
    void SetTrigger(std::string_view) override {}
    void Play(std::string_view) override {}
    std::string_view currentState() const override { return ""; }
    float normalizedTime() const override { return 0; }
    bool enabled() const override { return true; }
    void setEnabled(bool) override {}
    float speed() const override { return 1; }
    void setSpeed(float) override {}
};

// An agent that walks nowhere: it keeps the destination and reports the distances it is given.
class FakeAgent : public pf::NavMeshAgent {
  public:
    pf::Vec3 target{0};
    int requests = 0;
    float remaining = 0, stopping = 1.5f;
    bool SetDestination(const pf::Vec3& t) override {
        target = t;
        ++requests;
        return true;
    }
    pf::Vec3 destination() const override { return target; }
    float remainingDistance() const override { return remaining; }
    float stoppingDistance() const override { return stopping; }
    void setStoppingDistance(float d) override { stopping = d; }
    float speed() const override { return 0; }
    void setSpeed(float) override {}
    float acceleration() const override { return 0; }
    void setAcceleration(float) override {}
    float angularSpeed() const override { return 0; }
    void setAngularSpeed(float) override {}
    bool isStopped() const override { return false; }
    void setStopped(bool) override {}
    bool hasPath() const override { return true; }
    bool pathPending() const override { return false; }
    bool Warp(const pf::Vec3&) override { return true; }
    pf::Vec3 velocity() const override { return pf::Vec3{0}; }
    bool enabled() const override { return true; }
    void setEnabled(bool) override {}
};

struct Warehouse2 : GameWorld {
    SpeechPanels ui;
    pf::GameObject* canvas = nullptr;
    pf::GameObject* playerObject = nullptr;
    FakeCollider* player = nullptr;
    FakeCollider* crate = nullptr;

    Warehouse2() : GameWorld("Warehouse2", kDt) {
        engine.setSceneFactory({"Warehouse2", "Warehouse3", "AnimationChaseScene"},
                               [](const std::string& name, std::string&) {
                                   return std::make_unique<pf::Scene>(name);
                               });
        canvas = object("Canvas");
        ui.build(*this, canvas);
        playerObject = object("Player", pf::Vec3{0, 1, 0});
        playerObject->tag = "Player";
        player = add<FakeCollider>(playerObject, "FakeCollider");
        crate = add<FakeCollider>(object("Crate"), "FakeCollider");
    }

    template <class T>
    T* sound(pf::GameObject* parent, std::string_view name) {
        return add<T>(object(name, parent), "CountingAudioSource");
    }
    CountingAudioSource* sound(pf::GameObject* parent, std::string_view name) {
        return sound<CountingAudioSource>(parent, name);
    }
    // A door that only carries its flags here: switched off, it never swings.
    SmartDoor* idleDoor(std::string_view name) {
        auto* d = add<SmartDoor>(object(name), "SmartDoor");
        d->setEnabled(false);
        return d;
    }
    // A working door with its zone, at the origin facing +Z.
    struct Door {
        SmartDoor* door = nullptr;
        Collider1* zone = nullptr;
        CountingAudioSource *opening = nullptr, *locked = nullptr;
    };
    Door door(std::string_view name);
    pf::GameObject* hidden(std::string_view name, pf::GameObject* parent = nullptr) {
        pf::GameObject* o = object(name, parent);
        o->SetActive(false);
        return o;
    }

    // ---- a keypad ----
    KeyPad* keypad = nullptr;
    SmartDoor* lockedDoor = nullptr;    // what a door keypad opens
    SmartDoor* computerDoor = nullptr;  // what walking up to a safe keypad unlocks
    Thankyou* thanks = nullptr;         // what a safe keypad re-arms
    CountingAudioSource *click = nullptr, *unlocked = nullptr;
    enum class Mode { Door, Safe, Pursuit };
    void buildKeypad(Mode mode, int password, int d1 = 0, int d2 = 0, int d3 = 0, int d4 = 0);

    // ---- the rescue ----
    TriggerGrivel* cell = nullptr;
    PickUpTool* tool = nullptr;
    Thankyou* thankyou = nullptr;  // also `thanks` for a safe keypad built after
    GrivelFolowPlayerManager* follow = nullptr;
    FakeAnimator *toolSwing = nullptr, *walk = nullptr;
    FakeAgent* agent = nullptr;
    CountingAudioSource *shatter = nullptr, *pickUp = nullptr;
    pf::GameObject *normalGrivel = nullptr, *animGrivel = nullptr, *oldLock = nullptr,
                   *oldDoor = nullptr, *newLock = nullptr, *newDoor = nullptr,
                   *thanksObject = nullptr, *followingGrivel = nullptr, *thanksMarker = nullptr,
                   *toolInPlace = nullptr, *toolInHand = nullptr;
    void buildRescue();
    // Story steps, each from where the last left off.
    void takeTool();     // walks up to the tool, E, Space, walks off
    void breakLock();    // at the cell with the tool: E, and the thanks appear
    void hearThanks();   // the thank-you volume: E and two lines
    void putToolBack();  // back at the tool: E, walks off

    // ---- the exit door ----
    checkIfEverythingIsDone* exitDoor = nullptr;
    Collider2CheckIfAllDone* exitZone = nullptr;
    CountingAudioSource *exitOpening = nullptr, *exitLocked = nullptr;
    void buildExitDoor();  // after buildRescue: reads its tool and thanks
};
