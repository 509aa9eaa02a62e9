// A tiny second restaurant visit from a scene text: Dorvane's table talk, the seat, the stove,
// the bread table, the kitchen door and its room hiding, the shared panels and a player, wired
// as "level3" wires them and checked by the scene loader. Keys are pressed frame by frame;
// trigger steps are called directly.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "game/conversation/Trigger.h"
#include "game/levels/restaurant/KitchenTableGaz.h"
#include "game/levels/restaurant/TablePickUpBread.h"
#include "game/levels/warehouse/SitDownTriggerLevel3.h"
#include "game/levels/warehouse/TableColliderLevel3.h"
#include "game/player/FirstPersonController.h"
#include "game/player/SmartDoor.h"
#include "game/visibility/KitchenOptimization.h"
#include "platform/animation.h"
#include "tests/support/GameWorld.h"

// 1/64 s frames: binary fractions, so 1.5 s of eating is exactly 96 frames and "more than
// 1.5 s" means the 97th; the 0.4 s gate opens in the 26th frame after a line.
constexpr float kDt = 1.f / 64;

// Stands in for the scene level3 loads; records SpeedM as it wakes.
class ArrivalProbe : public pf::Behaviour {
  public:
    static inline float speedAtAwake = -1;
    void Awake() override { speedAtAwake = FirstPersonController::SpeedM; }
};

class CountingSource : public QuietAudioSource {
  public:
    int plays = 0;
    float pitch_ = 1;
    void Play() override { ++plays; }
    float pitch() const override { return pitch_; }
    void setPitch(float p) override { pitch_ = p; }
};

// Remembers the flags it is given.
class FlagAnimator : public pf::Animator {
  public:
    std::string lastFlag;
    bool lastValue = false;
    void SetBool(std::string_view flag, bool value) override {
        lastFlag = flag;
        lastValue = value;
    }
    bool GetBool(std::string_view) const override { return lastValue; }
    void SetTrigger(std::string_view) override {}
    void Play(std::string_view) override {}
    std::string_view currentState() const override { return ""; }
    float normalizedTime() const override { return 0; }
    bool enabled() const override { return true; }
    void setEnabled(bool) override {}
    float speed() const override { return 1; }
    void setSpeed(float) override {}
};

// The scene the fixture plays. To add an object: write it here with its references, and, if a
// test needs it by hand, one line in the constructor below.
inline constexpr std::string_view kLevel3Text = R"({"scene": "level3", "objects": [
  { "prefab": "SpeechPanels", "children": [
    // Stored hidden in the scene.
    { "name": "SpaceToSkip", "active": false },
    { "name": "HoldE", "active": false },
    { "name": "PressSpaceToStandUp", "active": false },
    { "name": "JumpScare", "active": false } ] },
  { "name": "Player", "tag": "Player", "components": [ { "type": "FakeCollider" } ],
    "children": [
      { "name": "Hand", "children": [ { "name": "RawPatty" }, { "name": "CookedPatty" },
                                      { "name": "BunBottom" }, { "name": "BunTop" } ] } ] },
  { "name": "Crate", "components": [ { "type": "FakeCollider" } ] },
  { "name": "Dining", "children": [ { "name": "TableHighlight" }, { "name": "SeatHighlight" },
                                    { "name": "MrHollam" }, { "name": "ThoughtBubble" } ] },
  { "name": "Kitchen", "children": [ { "name": "StoveHighlight" }, { "name": "BreadHighlight" },
                                     { "name": "PattyOnStove" }, { "name": "SmallBread" },
                                     { "name": "BigBread" } ] },
  { "name": "Music", "components": [ { "type": "CountingSource" } ] },
  { "name": "TableCam", "components": [ { "type": "FlagAnimator" } ],
    "children": [ { "name": "HollamHead" } ] },
  { "name": "KitchenDoor",
    "components": [
      { "type": "SmartDoor", "pivot": "KitchenDoor/Hinge", "player": "Player",
        "OpeningDoorSound": "KitchenDoor/OpenSound", "LockedDoorSound": "KitchenDoor/LockedSound",
        "DoorIsLocked": true } ],
    "children": [
      { "name": "Hinge" },
      { "name": "OpenSound", "components": [ { "type": "CountingSource" } ] },
      { "name": "LockedSound", "components": [ { "type": "CountingSource" } ] },
      { "name": "Highlight" } ] },
  { "name": "Seat",
    "components": [
      { "type": "SitDownTriggerLevel3", "Text01": "up",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "SitHighlighter": "Dining/SeatHighlight", "TableHighlighter": "Dining/TableHighlight",
        "_TableCollider": "TalkZone", "BubbleGB": "Dining/ThoughtBubble",
        "PlayerBurger": "Player/Hand", "BurgerOnHand": "Seat/SitCam/BurgerOnHand",
        "BurgerEat": "Seat/SitCam/BurgerEat", "HoldE": "Canvas/HoldE", "PlayerOB": "Player",
        "SitCam": "Seat/SitCam", "PressSpaceToStandUpUI": "Canvas/PressSpaceToStandUp" } ],
    "children": [
      { "name": "SitCam",
        "children": [ { "name": "BurgerOnHand" }, { "name": "BurgerEat" } ] } ] },
  { "name": "TalkZone",
    "components": [
      { "type": "TableColliderLevel3",
        "Text01": "t01", "Text02": "t02", "Text03": "t03", "Text04": "t04", "Text05": "t05",
        "Text06": "t06", "Text07": "t07", "Text08": "t08", "Text09": "t09", "Text10": "t10",
        "Text11": "t11", "Text12": "t12", "Text13": "t13", "Text14": "t14",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "DorvyTextGB": "Canvas/Subtitle/DorvyTextGB",
        "DorvyText": "Canvas/Subtitle/DorvyTextGB/DorvyText",
        "SitHighlighter": "Dining/SeatHighlight", "TableHighlighter": "Dining/TableHighlight",
        "KitchenDoorHighlighter": "KitchenDoor/Highlight",
        "GazHighlighter": "Kitchen/StoveHighlight",
        "JumpScareUI": "Canvas/JumpScare", "HollamHead": "TableCam/HollamHead",
        "TableCamGB": "TableCam", "PlayerGB": "Player", "MrHollam": "Dining/MrHollam",
        "SitDownCollider": "Seat", "BackGroundMusic": "Music", "CamShake": "TableCam",
        "_TablePickUpBread": "BreadTable", "_SmartDoor": "KitchenDoor" } ] },
  { "name": "Stove",
    "components": [
      { "type": "KitchenTableGaz",
        "Text01": "cooked, no bread", "Text02": "raw, bread", "Text03": "raw, no bread",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "GazHighlighter": "Kitchen/StoveHighlight", "BreadHighlighter": "Kitchen/BreadHighlight",
        "_SmartDoor": "KitchenDoor", "bingsound": "Stove/Bell",
        "PlayerPatty": "Player/Hand/RawPatty",
        "NewPlayerPatty": "Player/Hand/CookedPatty", "OtherPatty": "Kitchen/PattyOnStove" } ],
    "children": [ { "name": "Bell", "components": [ { "type": "CountingSource" } ] } ] },
  { "name": "BreadTable",
    "components": [
      { "type": "TablePickUpBread", "Text01": "bread again", "Text02": "patty raw",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "SpaceToSkip": "Canvas/SpaceToSkip", "BreadHighlighter": "Kitchen/BreadHighlight",
        "DoorHighlighter": "KitchenDoor/Highlight", "_TableCollider": "TalkZone",
        "_SmartDoor": "KitchenDoor", "PlayerFirstBread": "Player/Hand/BunBottom",
        "PlayerSecondBread": "Player/Hand/BunTop", "SmallBread": "Kitchen/SmallBread",
        "BigBread": "Kitchen/BigBread", "_KitchenTableGaz": "Stove" } ] },
  { "name": "Visibility",
    "components": [
      { "type": "KitchenOptimization", "Door": "KitchenDoor",
        "KitchenTrigger": "Visibility/Kitchen", "OutSideTrigger": "Visibility/OutSide",
        "KitchenObjects": "Kitchen", "OutSideObjects": "Dining" } ],
    "children": [ { "name": "Kitchen", "components": [ { "type": "Trigger" } ] },
                  { "name": "OutSide", "components": [ { "type": "Trigger" } ] } ] }
]})";

struct Level3 : GameWorld {
    SpeechPanels ui;
    pf::GameObject* playerObject = nullptr;
    FakeCollider* player = nullptr;
    FakeCollider* crate = nullptr;
    // In hand.
    pf::GameObject *hand = nullptr, *rawPatty = nullptr, *cookedPatty = nullptr,
                   *bunBottom = nullptr, *bunTop = nullptr;
    // Highlights and kitchen things.
    pf::GameObject *tableLight = nullptr, *seatLight = nullptr, *doorLight = nullptr,
                   *stoveLight = nullptr, *breadLight = nullptr, *pattyOnStove = nullptr,
                   *smallBread = nullptr, *bigBread = nullptr, *spaceToSkip = nullptr;
    // The scare.
    pf::GameObject *jumpScare = nullptr, *head = nullptr, *tableCam = nullptr, *boss = nullptr;
    CountingSource *music = nullptr, *bell = nullptr;
    FlagAnimator* shake = nullptr;
    // The seat's things.
    pf::GameObject *bubble = nullptr, *onHand = nullptr, *eatingBurger = nullptr, *holdE = nullptr,
                   *sitCam = nullptr, *standHint = nullptr;

    TableColliderLevel3* talk = nullptr;
    SitDownTriggerLevel3* seat = nullptr;
    KitchenTableGaz* stove = nullptr;
    TablePickUpBread* bread = nullptr;
    SmartDoor* door = nullptr;
    KitchenOptimization* opz = nullptr;
    Trigger *kitchen = nullptr, *outside = nullptr;
    pf::GameObject *kitchenRoom = nullptr, *diningRoom = nullptr;

    // `more`: objects a test group adds to the scene text, as JSON objects separated by commas.
    explicit Level3(std::string_view more = {}) : GameWorld("level3", kDt) {
        ArrivalProbe::speedAtAwake = -1;
        engine.setSceneFactory({"level3", "Warehouse2"}, [](const std::string& name, std::string&) {
            auto s = std::make_unique<pf::Scene>(name);
            add<ArrivalProbe>(*s, s->createObject("Probe"), "ArrivalProbe");
            return s;
        });
        load(kLevel3Text, more);
        ui.find(*this);
        spaceToSkip = at("Canvas/SpaceToSkip");
        holdE = at("Canvas/HoldE");
        standHint = at("Canvas/PressSpaceToStandUp");
        jumpScare = at("Canvas/JumpScare");
        playerObject = at("Player");
        player = at<FakeCollider>("Player");
        crate = at<FakeCollider>("Crate");
        hand = at("Player/Hand");
        rawPatty = at("Player/Hand/RawPatty");
        cookedPatty = at("Player/Hand/CookedPatty");
        bunBottom = at("Player/Hand/BunBottom");
        bunTop = at("Player/Hand/BunTop");
        diningRoom = at("Dining");
        kitchenRoom = at("Kitchen");
        tableLight = at("Dining/TableHighlight");
        seatLight = at("Dining/SeatHighlight");
        boss = at("Dining/MrHollam");
        bubble = at("Dining/ThoughtBubble");
        stoveLight = at("Kitchen/StoveHighlight");
        breadLight = at("Kitchen/BreadHighlight");
        pattyOnStove = at("Kitchen/PattyOnStove");
        smallBread = at("Kitchen/SmallBread");
        bigBread = at("Kitchen/BigBread");
        music = at<CountingSource>("Music");
        tableCam = at("TableCam");
        shake = at<FlagAnimator>("TableCam");
        head = at("TableCam/HollamHead");
        door = at<SmartDoor>("KitchenDoor");
        doorLight = at("KitchenDoor/Highlight");
        sitCam = at("Seat/SitCam");
        onHand = at("Seat/SitCam/BurgerOnHand");
        eatingBurger = at("Seat/SitCam/BurgerEat");
        seat = at<SitDownTriggerLevel3>("Seat");
        talk = at<TableColliderLevel3>("TalkZone");
        stove = at<KitchenTableGaz>("Stove");
        bell = at<CountingSource>("Stove/Bell");
        bread = at<TablePickUpBread>("BreadTable");
        opz = at<KitchenOptimization>("Visibility");
        kitchen = at<Trigger>("Visibility/Kitchen");
        outside = at<Trigger>("Visibility/OutSide");
    }

    std::string shown() const { return ui.shown("dorvane"); }

    // ---- the kitchen, as the player uses it ----
    void useStove() {
        stove->OnTriggerEnter(*player);
        press(pf::Key::E);
    }
    void useBread() {
        bread->OnTriggerEnter(*player);
        press(pf::Key::E);
    }
    // Off a line and away from both tables.
    void passLineAndStepOff() {
        wait(0.45f);
        press(pf::Key::Space);
        stove->OnTriggerExit(*player);
        bread->OnTriggerExit(*player);
    }
    void stepOff() {
        stove->OnTriggerExit(*player);
        bread->OnTriggerExit(*player);
    }
    // The cooking in its right order, up to the complete burger.
    void cook() {
        frame();
        useStove();
        stepOff();
        useBread();
        stepOff();
        wait(KitchenTableGaz::kCookSeconds);
        useStove();
        stepOff();
        useBread();
        stepOff();
    }
    // Talks through the current variant: E, then Space every 0.45 s until it closes.
    void talkThrough() {
        talk->OnTriggerExit(*player);
        talk->OnTriggerEnter(*player);
        press(pf::Key::E);
        for (int i = 0; i < 12 && talk->subN != 0; ++i) {
            wait(0.45f);
            press(pf::Key::Space);
        }
    }
    // Seated with the burger in hand, after talking to Dorvane with the burger made.
    void seated() {
        cook();
        talkThrough();
        seat->OnTriggerEnter(*player);
        press(pf::Key::E);
    }
};
