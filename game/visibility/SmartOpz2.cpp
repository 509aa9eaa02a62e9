#include "game/visibility/SmartOpz2.h"

#include "game/conversation/Panels.h"
#include "game/conversation/Trigger.h"
#include "game/levels/warehouse/checkIfEverythingIsDone.h"
#include "game/player/SmartDoor.h"
#include "platform/registry.h"

using namespace pf;

// The level starts in the big room.
void SmartOpz2::Start() {
    // Only the groups are switched here; the latches stay as they are, and hideRule sets them on
    // later frames.
    panels::Show(Stairs, false);
    panels::Show(Corridor, false);
    panels::Show(SmallRoom, false);
    panels::Show(WareHouse, false);
    panels::Show(SmallCorridor, false);
    panels::Show(BigRoom, true);
}

void SmartOpz2::Update() {
    // Starting in the big room with its door closed, this asks for HideCorridor and sets
    // SpamStoper. The other three rules do nothing until the player is in their room or in the
    // corridor.
    hideRule(_BigRoomSmartDoor->isOpen, _Trigger_BigRoom, SpamStoper, "HideBigRoom", false);
    hideRule(_warehouseSmartDoor->isOpen, _Trigger_warehouse, SpamStoper2, "HideWarehouse", false);
    hideRule(_SmallRoomSmartDoor->isOpen, _Trigger_SmallRoom, SpamStoper3, "HideSmallRoom", false);
    hideRule(_SmallCorridorSmartDoor->isOpen, _Trigger_SmallCorridor, SpamStoper4,
             "HideSmallCorridor", true);

    // The same two-way rule as the loop below, with the room side tested first; both tests always
    // run, so the order does not alter the result.
    if (_BigRoomSmartDoor->isOpen && SpamStoper) {
        if (_DoorOptTrigger_BigRoom->IsInside) {
            Corridor->SetActive(true);
            SpamStoper = false;
        }
        if (_DoorOptTrigger_Corridor_From_Big_Room->IsInside) {
            BigRoom->SetActive(true);
            SpamStoper = false;
        }
    }
    // The other three doors look from the corridor first.
    struct Show {
        bool open;
        // A reference, so clearing it in the loop clears the member itself. The loop variable is
        // const, but that does not extend to the bool the reference names.
        bool& latch;
        Trigger* corridorSide;
        Trigger* roomSide;
        GameObject* room;
    };
    for (const Show& s :
         {Show{_warehouseSmartDoor->isOpen, SpamStoper2, _DoorOptTrigger_corridor2,
               _DoorOptTrigger_Warehouse, WareHouse},
          Show{_SmallRoomSmartDoor->isOpen, SpamStoper3, _DoorOptTrigger_corridor3,
               _DoorOptTrigger_SmallRoom, SmallRoom},
          Show{_SmallCorridorSmartDoor->isOpen, SpamStoper4, _DoorOptTrigger_corridor4,
               _DoorOptTrigger_SmallCorridor, SmallCorridor}}) {
        // An open door with a clear latch is left alone: either it has been dealt with since it
        // opened, or no hide was requested through it.
        if (!s.open || !s.latch) continue;
        if (s.corridorSide->IsInside) {
            s.room->SetActive(true);
            s.latch = false;
            Debug::Log("Spaming?");
        }
        // Not an else: a player inside both volumes gets the room and the corridor in the same
        // frame.
        if (s.roomSide->IsInside) {
            Corridor->SetActive(true);
            s.latch = false;
        }
    }
}

// Inside the room behind a closed door the corridor goes; in the corridor, the room does.
void SmartOpz2::hideRule(bool doorOpen, Trigger* room, bool& latch, const char* hideRoom,
                         bool logsSmallCorridor) {
    if (room->IsInside && !latch) {
        if (!doorOpen) {
            Invoke(&SmartOpz2::HideCorridor, kHideDelay);
            latch = true;
        }
    } else if (!latch && _Trigger_Corridor->IsInside) {
        if (logsSmallCorridor) Debug::Log("Hide SmallCoriddor");
        if (!doorOpen) {
            Invoke(hideRoom, kHideDelay);
            latch = true;
        }
    }
}

void SmartOpz2::HideBigRoom() {
    BigRoom->SetActive(false);
    // hideRule has normally set this already. If the door was opened during the delay and the
    // latch cleared, setting it again lets the show pass bring the big room back; the other room
    // steps do the same.
    SpamStoper = true;
}

void SmartOpz2::HideWarehouse() {
    WareHouse->SetActive(false);
    SpamStoper2 = true;
}

void SmartOpz2::HideSmallRoom() {
    SmallRoom->SetActive(false);
    SpamStoper3 = true;
}

void SmartOpz2::HideSmallCorridor() {
    SmallCorridor->SetActive(false);
    SpamStoper4 = true;
}

// Sets no latch, because all four doors share this step and it cannot tell which one asked;
// hideRule has latched the right door.
void SmartOpz2::HideCorridor() { Corridor->SetActive(false); }

PF_REGISTER(SmartOpz2, [](ClassBuilder<SmartOpz2>& c) {
    c.group("Doors");
    c.field(PF_MEMBER(SmartOpz2::_BigRoomSmartDoor));
    c.field(PF_MEMBER(SmartOpz2::_warehouseSmartDoor));
    c.field(PF_MEMBER(SmartOpz2::_SmallRoomSmartDoor));
    c.field(PF_MEMBER(SmartOpz2::_SmallCorridorSmartDoor));
    c.group("Room volumes");
    c.field(PF_MEMBER(SmartOpz2::_Trigger_Corridor));
    c.field(PF_MEMBER(SmartOpz2::_Trigger_BigRoom));
    c.field(PF_MEMBER(SmartOpz2::_Trigger_warehouse));
    c.field(PF_MEMBER(SmartOpz2::_Trigger_SmallRoom));
    c.field(PF_MEMBER(SmartOpz2::_Trigger_SmallCorridor));
    c.group("Door volumes");
    c.field(PF_MEMBER(SmartOpz2::_DoorOptTrigger_BigRoom));
    c.field(PF_MEMBER(SmartOpz2::_DoorOptTrigger_Corridor_From_Big_Room));
    c.field(PF_MEMBER(SmartOpz2::_DoorOptTrigger_Warehouse));
    c.field(PF_MEMBER(SmartOpz2::_DoorOptTrigger_corridor2));
    c.field(PF_MEMBER(SmartOpz2::_DoorOptTrigger_SmallRoom));
    c.field(PF_MEMBER(SmartOpz2::_DoorOptTrigger_corridor3));
    c.field(PF_MEMBER(SmartOpz2::_DoorOptTrigger_SmallCorridor));
    c.field(PF_MEMBER(SmartOpz2::_DoorOptTrigger_corridor4));
    c.group("Room groups");
    c.field(PF_MEMBER(SmartOpz2::Stairs)).optional();
    c.field(PF_MEMBER(SmartOpz2::Corridor));
    c.field(PF_MEMBER(SmartOpz2::SmallRoom));
    c.field(PF_MEMBER(SmartOpz2::WareHouse));
    c.field(PF_MEMBER(SmartOpz2::BigRoom));
    c.field(PF_MEMBER(SmartOpz2::SmallCorridor));
    c.group("State");
    c.field(PF_MEMBER(SmartOpz2::SpamStoper));
    c.field(PF_MEMBER(SmartOpz2::SpamStoper2));
    c.field(PF_MEMBER(SmartOpz2::SpamStoper3));
    c.field(PF_MEMBER(SmartOpz2::SpamStoper4));
    c.step(PF_MEMBER(SmartOpz2::HideBigRoom));
    c.step(PF_MEMBER(SmartOpz2::HideWarehouse));
    c.step(PF_MEMBER(SmartOpz2::HideSmallRoom));
    c.step(PF_MEMBER(SmartOpz2::HideSmallCorridor));
    c.step(PF_MEMBER(SmartOpz2::HideCorridor));
});
