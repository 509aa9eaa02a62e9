// A tiny second restaurant visit built in code: Dorvane's table talk, the seat, the stove, the
// bread table, the kitchen door and its room hiding, the shared panels and a player, wired the
// way "level3" wires them. Keys are pressed frame by frame; trigger steps are called directly.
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

    Level3() : GameWorld("level3", kDt) {
        ArrivalProbe::speedAtAwake = -1;
        engine.setSceneFactory({"level3", "Warehouse2"}, [](const std::string& name, std::string&) {
            auto s = std::make_unique<pf::Scene>(name);
            add<ArrivalProbe>(*s, s->createObject("Probe"), "ArrivalProbe");
            return s;
        });
        pf::GameObject* canvas = object("Canvas");
        ui.build(*this, canvas);
        spaceToSkip = object("SpaceToSkip", ui.Subtitle);
        holdE = object("HoldE", canvas);
        standHint = object("PressSpaceToStandUp", canvas);
        jumpScare = object("JumpScare", canvas);
        // Stored hidden in the scene.
        for (pf::GameObject* o : {spaceToSkip, holdE, standHint, jumpScare}) o->SetActive(false);

        playerObject = object("Player");
        playerObject->tag = "Player";
        player = add<FakeCollider>(playerObject, "FakeCollider");
        crate = add<FakeCollider>(object("Crate"), "FakeCollider");
        hand = object("Hand", playerObject);
        rawPatty = object("RawPatty", hand);
        cookedPatty = object("CookedPatty", hand);
        bunBottom = object("BunBottom", hand);
        bunTop = object("BunTop", hand);

        diningRoom = object("Dining");
        kitchenRoom = object("Kitchen");
        tableLight = object("TableHighlight", diningRoom);
        seatLight = object("SeatHighlight", diningRoom);
        boss = object("MrHollam", diningRoom);
        bubble = object("ThoughtBubble", diningRoom);
        stoveLight = object("StoveHighlight", kitchenRoom);
        breadLight = object("BreadHighlight", kitchenRoom);
        pattyOnStove = object("PattyOnStove", kitchenRoom);
        smallBread = object("SmallBread", kitchenRoom);
        bigBread = object("BigBread", kitchenRoom);
        music = add<CountingSource>(object("Music"), "CountingSource");
        tableCam = object("TableCam");
        shake = add<FlagAnimator>(tableCam, "FlagAnimator");
        head = object("HollamHead", tableCam);

        pf::GameObject* d = object("KitchenDoor");
        door = add<SmartDoor>(d, "SmartDoor");
        door->pivot = &object("Hinge", d)->transform();
        door->player = &playerObject->transform();
        door->OpeningDoorSound = add<CountingSource>(object("OpenSound", d), "CountingSource");
        door->LockedDoorSound = add<CountingSource>(object("LockedSound", d), "CountingSource");
        door->DoorIsLocked = true;
        doorLight = object("Highlight", d);

        pf::GameObject* s = object("Seat");
        sitCam = object("SitCam", s);
        onHand = object("BurgerOnHand", sitCam);
        eatingBurger = object("BurgerEat", sitCam);

        talk = add<TableColliderLevel3>(object("TalkZone"), "TableColliderLevel3");
        seat = add<SitDownTriggerLevel3>(s, "SitDownTriggerLevel3");
        pf::GameObject* st = object("Stove");
        stove = add<KitchenTableGaz>(st, "KitchenTableGaz");
        bell = add<CountingSource>(object("Bell", st), "CountingSource");
        bread = add<TablePickUpBread>(object("BreadTable"), "TablePickUpBread");

        pf::GameObject* v = object("Visibility");
        opz = add<KitchenOptimization>(v, "KitchenOptimization");
        kitchen = add<Trigger>(object("Kitchen", v), "Trigger");
        outside = add<Trigger>(object("OutSide", v), "Trigger");
        opz->Door = door;
        opz->KitchenTrigger = kitchen;
        opz->OutSideTrigger = outside;
        opz->KitchenObjects = kitchenRoom;
        opz->OutSideObjects = diningRoom;

        const char* lines[] = {"t01", "t02", "t03", "t04", "t05", "t06", "t07",
                               "t08", "t09", "t10", "t11", "t12", "t13", "t14"};
        std::string* fields[] = {&talk->Text01, &talk->Text02, &talk->Text03, &talk->Text04,
                                 &talk->Text05, &talk->Text06, &talk->Text07, &talk->Text08,
                                 &talk->Text09, &talk->Text10, &talk->Text11, &talk->Text12,
                                 &talk->Text13, &talk->Text14};
        for (int i = 0; i < 14; ++i) *fields[i] = lines[i];
        ui.wire(*talk);
        talk->SitHighlighter = seatLight;
        talk->TableHighlighter = tableLight;
        talk->KitchenDoorHighlighter = doorLight;
        talk->GazHighlighter = stoveLight;
        talk->JumpScareUI = jumpScare;
        talk->HollamHead = head;
        talk->TableCamGB = tableCam;
        talk->PlayerGB = playerObject;
        talk->MrHollam = boss;
        talk->SitDownCollider = s;
        talk->BackGroundMusic = music;
        talk->CamShake = shake;
        talk->_TablePickUpBread = bread;
        talk->_SmartDoor = door;

        seat->Text01 = "up";
        ui.wire(*seat);
        seat->SitHighlighter = seatLight;
        seat->TableHighlighter = tableLight;
        seat->_TableCollider = talk;
        seat->BubbleGB = bubble;
        seat->PlayerBurger = hand;
        seat->BurgerOnHand = onHand;
        seat->BurgerEat = eatingBurger;
        seat->HoldE = holdE;
        seat->PlayerOB = playerObject;
        seat->SitCam = sitCam;
        seat->PressSpaceToStandUpUI = standHint;

        stove->Text01 = "cooked, no bread";
        stove->Text02 = "raw, bread";
        stove->Text03 = "raw, no bread";
        ui.wire(*stove);
        stove->GazHighlighter = stoveLight;
        stove->BreadHighlighter = breadLight;
        stove->_SmartDoor = door;
        stove->bingsound = bell;
        stove->PlayerPatty = rawPatty;
        stove->NewPlayerPatty = cookedPatty;
        stove->OtherPatty = pattyOnStove;

        bread->Text01 = "bread again";
        bread->Text02 = "patty raw";
        ui.wire(*bread);
        bread->SpaceToSkip = spaceToSkip;
        bread->BreadHighlighter = breadLight;
        bread->DoorHighlighter = doorLight;
        bread->_TableCollider = talk;
        bread->_SmartDoor = door;
        bread->PlayerFirstBread = bunBottom;
        bread->PlayerSecondBread = bunTop;
        bread->SmallBread = smallBread;
        bread->BigBread = bigBread;
        bread->_KitchenTableGaz = stove;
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
