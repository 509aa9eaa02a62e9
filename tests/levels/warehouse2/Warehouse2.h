// The second warehouse's scripts from scene texts, a group at a time: the rescue (cell, tool,
// thanks, follower), a keypad in any of its modes, the exit door, the computer and the room
// hiding, on the shared panels and a player. The scene loader wires and checks every
// reference. Trigger steps are called directly; keys go down frame by frame; scenes the keypads
// load are made on demand and only named.
#pragma once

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
#include "game/player/Collider1.h"
#include "game/player/SmartDoor.h"
#include "game/visibility/SmartOpz2.h"
#include "platform/animation.h"
#include "platform/navigation.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Recorders.h"

// 10 ms frames: the 0.2 s swing, the 0.25 s hide, the 0.4 s gate and the 1 s thanks fall on
// whole frames.
constexpr float kDt = 0.01f;

// A path agent that stays where it is and reports the distances it is given.
class StandingAgent : public DestinationRecorder {
  public:
    float remaining = 0, stopping = 1.5f;
    float remainingDistance() const override { return remaining; }
    float stoppingDistance() const override { return stopping; }
    void setStoppingDistance(float d) override { stopping = d; }
};

struct Warehouse2 : GameWorld {
    SpeechPanels ui;
    pf::GameObject* canvas = nullptr;
    pf::GameObject* playerObject = nullptr;
    FakeCollider* player = nullptr;
    FakeCollider* crate = nullptr;

    // Nothing loaded yet: a build below, or a test group's own open(), loads the scene once.
    Warehouse2() : GameWorld("Warehouse2", kDt) {
        engine.setSceneFactory({"Warehouse2", "Warehouse3", "AnimationChaseScene"},
                               [](const std::string& name, std::string&) {
                                   return std::make_unique<pf::Scene>(name);
                               });
    }
    // The panels, the player at (0, 1, 0) and a crate, with `group`'s objects (JSON objects
    // separated by commas) in the same scene text. To add an object to a group: write it in
    // the group's text with its references, and, if a test needs it by hand, one lookup.
    void open(std::string_view group);

    // A working door with its zone, at the origin facing +Z ("<name>/Hinge", "/Zone",
    // "/Opening", "/Locked").
    static std::string doorText(std::string_view name);
    // A door that only carries its flags here: switched off, it never swings.
    static std::string idleDoorText(std::string_view name, bool locked = false);
    struct Door {
        SmartDoor* door = nullptr;
        Collider1* zone = nullptr;
        SoundRecorder *opening = nullptr, *locked = nullptr;
    };
    Door door(std::string_view name) const;  // one of doorText's, once open

    // ---- a keypad ----
    KeyPad* keypad = nullptr;
    SmartDoor* lockedDoor = nullptr;    // what a door keypad opens
    SmartDoor* computerDoor = nullptr;  // what walking up to a safe keypad unlocks
    Thankyou* thanks = nullptr;         // what a safe keypad re-arms
    SoundRecorder *click = nullptr, *unlocked = nullptr;
    enum class Mode { Door, Safe, Pursuit };
    void buildKeypad(Mode mode, int password, int d1 = 0, int d2 = 0, int d3 = 0, int d4 = 0);

    // ---- the rescue ----
    TriggerGrivel* cell = nullptr;
    PickUpTool* tool = nullptr;
    Thankyou* thankyou = nullptr;
    GrivelFolowPlayerManager* follow = nullptr;
    FlagAnimator *toolSwing = nullptr, *walk = nullptr;
    StandingAgent* agent = nullptr;
    SoundRecorder *shatter = nullptr, *pickUp = nullptr;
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

    // ---- the exit door, which reads the rescue's tool and thanks ----
    checkIfEverythingIsDone* exitDoor = nullptr;
    Collider2CheckIfAllDone* exitZone = nullptr;
    SoundRecorder *exitOpening = nullptr, *exitLocked = nullptr;
    void buildExitDoor();  // the rescue and the exit door
    // The rescue's and the exit door's objects, for a group that adds its own to them.
    static std::string rescueAndExitDoorText();

  private:
    void findRescue();
    void findExitDoor();
};
