#include "tests/levels/warehouse2/Warehouse2.h"

#include "game/player/Collider1.h"

using namespace pf;

PF_REGISTER(FakeCollider, [](ClassBuilder<FakeCollider>&) {});
PF_REGISTER(SoundRecorder, [](ClassBuilder<SoundRecorder>& c) { c.implements<AudioSource>(); });
PF_REGISTER(FlagAnimator, [](ClassBuilder<FlagAnimator>& c) { c.implements<Animator>(); });
PF_REGISTER(StandingAgent, [](ClassBuilder<StandingAgent>& c) { c.implements<NavMeshAgent>(); });

Warehouse2::Door Warehouse2::door(std::string_view name) {
    Door d;
    GameObject* o = object(name);
    GameObject* hinge = object("Hinge", o);
    d.door = add<SmartDoor>(o, "SmartDoor");
    d.zone = add<Collider1>(object("Zone", o), "Collider1");
    d.opening = sound(o, "Opening");
    d.locked = sound(o, "Locked");
    d.door->OpeningDoorSound = d.opening;
    d.door->LockedDoorSound = d.locked;
    d.door->_Collider1 = d.zone;
    d.door->player = &playerObject->transform();
    d.door->pivot = &hinge->transform();
    d.door->smooth = 4;
    d.zone->_SmartDoor = d.door;
    d.zone->E_UI = ui.E;
    return d;
}

void Warehouse2::buildKeypad(Mode mode, int password, int d1, int d2, int d3, int d4) {
    GameObject* pad = object("KeyPad", Vec3{2, 1, 0});
    keypad = add<KeyPad>(pad, "KeyPad");
    GameObject* wheels[4];
    for (int i = 0; i < 4; ++i) wheels[i] = object("D" + std::to_string(i + 1), pad);
    keypad->D1 = wheels[0], keypad->D2 = wheels[1], keypad->D3 = wheels[2], keypad->D4 = wheels[3];
    keypad->D1N = d1, keypad->D2N = d2, keypad->D3N = d3, keypad->D4N = d4;
    keypad->Password = password;
    keypad->IsSafeVallet = mode == Mode::Safe;
    keypad->IsVantle = mode == Mode::Pursuit;
    keypad->bbuttins = hidden("StepButtons", canvas);
    click = sound(pad, "Click");
    unlocked = sound(pad, "Unlocked");
    keypad->ClickSound = click;
    keypad->UnLockedSound = unlocked;
    keypad->Text01 = "k01";
    ui.wire(*keypad);
    lockedDoor = idleDoor("LockedDoor");
    lockedDoor->DoorIsLocked = true;
    computerDoor = idleDoor("ComputerRoomDoor");
    computerDoor->DoorIsLocked = true;
    if (!thankyou) {
        thanks = add<Thankyou>(hidden("Thanks"), "Thankyou");
        thanks->IsDone = true;
    } else {
        thanks = thankyou;
    }
    keypad->_Door_ThatwillGetUnLocked = lockedDoor;
    keypad->ComputerRoomSmartDoor = computerDoor;
    keypad->_Thankyou = thanks;
}

void Warehouse2::buildRescue() {
    GameObject* c = object("Cell");
    cell = add<TriggerGrivel>(c, "TriggerGrivel");
    GameObject* t = object("Tool");
    tool = add<PickUpTool>(t, "PickUpTool");
    thanksObject = hidden("ThankYou");
    thankyou = add<Thankyou>(thanksObject, "Thankyou");
    normalGrivel = object("NormalGrivel");
    animGrivel = object("AnimGrivel");
    oldLock = object("OldLock");
    oldDoor = object("OldDoor");
    newLock = object("NewLock");
    newDoor = object("NewDoor");
    thanksMarker = object("ThanksMarker");
    toolInPlace = object("ToolInPlace", t);
    toolInHand = object("ToolInHand", playerObject);
    followingGrivel = object("FollowingGrivel");
    agent = add<StandingAgent>(followingGrivel, "StandingAgent");
    walk = add<FlagAnimator>(followingGrivel, "FlagAnimator");
    follow = add<GrivelFolowPlayerManager>(followingGrivel, "GrivelFolowPlayerManager");
    toolSwing = add<FlagAnimator>(object("Swing", playerObject), "FlagAnimator");
    shatter = sound(c, "Shatter");
    pickUp = sound(t, "PickUp");

    cell->Text01 = "g01", cell->Text02 = "g02", cell->Text03 = "g03", cell->Text04 = "g04";
    cell->Text05 = "g05", cell->Text06 = "g06", cell->Text07 = "g07";
    cell->_PickUpTool = tool;
    cell->Thankyou = thanksObject;
    cell->NormalGrivel = normalGrivel;
    cell->AnimGrivel = animGrivel;
    cell->oldLock = oldLock, cell->oldDoor = oldDoor;
    cell->newLock = newLock, cell->newDoor = newDoor;
    cell->ShatterSound = shatter;
    cell->ToolAnimation = toolSwing;
    ui.wire(*cell);

    tool->Text01 = "p01";
    tool->_TriggerGrivel = cell;
    tool->PickUpSound = pickUp;
    tool->ToolOnPlayerHand = toolInHand;
    tool->Tool = toolInPlace;
    ui.wire(*tool);

    for (auto [field, line] : {std::pair{&thankyou->Text01, "y01"},
                               {&thankyou->Text02, "y02"},
                               {&thankyou->Text03, "y03"},
                               {&thankyou->Text04, "y04"},
                               {&thankyou->Text05, "y05"},
                               {&thankyou->Text06, "y06"}})
        *field = line;
    thankyou->OldGrivelTrigger = c;
    thankyou->Grivel = animGrivel;
    thankyou->FollowingGrivel = followingGrivel;
    thankyou->ThankYouTrigger = thanksMarker;
    ui.wire(*thankyou);

    follow->Player = &playerObject->transform();
    follow->Grivel = agent;
    follow->GrivelAnim = walk;
    follow->GrivelAnimated = animGrivel;
}

void Warehouse2::takeTool() {
    tool->OnTriggerEnter(*player);
    press(Key::E);
    press(Key::Space);
    tool->OnTriggerExit(*player);
}

void Warehouse2::breakLock() {
    cell->OnTriggerEnter(*player);
    press(Key::E);
    cell->OnTriggerExit(*player);
    wait(TriggerGrivel::kThanks + 0.05f);
}

void Warehouse2::hearThanks() {
    thankyou->OnTriggerEnter(*player);
    press(Key::E);
    wait(0.5f);
    press(Key::Space);
    wait(0.5f);
    press(Key::Space);
    thankyou->OnTriggerExit(*player);
}

void Warehouse2::putToolBack() {
    tool->OnTriggerEnter(*player);
    press(Key::E);
    tool->OnTriggerExit(*player);
}

void Warehouse2::buildExitDoor() {
    GameObject* o = object("ExitDoor", Vec3{0, 1, 10});
    GameObject* hinge = object("Hinge", o);
    exitDoor = add<checkIfEverythingIsDone>(o, "checkIfEverythingIsDone");
    exitZone = add<Collider2CheckIfAllDone>(object("Zone", o), "Collider2CheckIfAllDone");
    exitOpening = sound(o, "Opening");
    exitLocked = sound(o, "Locked");
    exitDoor->Text01 = "x01";
    exitDoor->Text02 = "x02";
    exitDoor->_PickUpTool = tool;
    exitDoor->_Thankyou = thankyou;
    exitDoor->OpeningDoorSound = exitOpening;
    exitDoor->LockedDoorSound = exitLocked;
    exitDoor->DoorIsLocked = true;
    exitDoor->_Collider1 = exitZone;
    exitDoor->smooth = 4;
    exitDoor->player = &playerObject->transform();
    exitDoor->pivot = &hinge->transform();
    ui.wire(*exitDoor);
    exitZone->_checkIfEverythingIsDone = exitDoor;
    exitZone->E_UI = ui.E;
}
