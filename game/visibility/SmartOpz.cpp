#include "game/visibility/SmartOpz.h"

#include "game/conversation/Panels.h"
#include "game/conversation/Trigger.h"
#include "game/player/SmartDoor.h"
#include "platform/registry.h"

using namespace pf;
using panels::Show;

// The level starts in the stair hall.
void SmartOpz::Start() {
    Show(Stairs, true);
    Show(Corridor, false);
    Show(SmallRoom, false);
    Show(WareHouse, false);
    Show(BigRoom, false);
}

void SmartOpz::Update() {
    // For one door the hide pass acts only while it is closed and the show pass only while it is
    // open, so no frame does both.
    hideStairs();
    hideWarehouse();
    showStairs();
    showWarehouse();
}

// At once, no delay: the stair hall and the corridor are small.
void SmartOpz::hideStairs() {
    if (_Trigger_Stairs->IsInside && !SpamStoper) {
        if (!_StairsSmartDoor->isOpen) {
            // On the first frames the corridor is already off from Start, yet this branch must
            // still run: showStairs brings the corridor back only if the latch is set.
            Show(Corridor, false);
            SpamStoper = true;
        }
    } else if (!SpamStoper && _Trigger_Corridor->IsInside) {
        if (!_StairsSmartDoor->isOpen) {
            Show(Stairs, false);
            SpamStoper = true;
        }
    }
}

// From the corridor the latch waits for HideWarehouse itself, so the step is asked for again
// each frame until the first one runs.
void SmartOpz::hideWarehouse() {
    if (_Trigger_warehouse->IsInside && !SpamStoper2) {
        if (!_warehouseSmartDoor->isOpen) {
            Invoke(&SmartOpz::HideCorridor, kHideDelay);
            SpamStoper2 = true;
        }
    } else if (!SpamStoper2 && _Trigger_Corridor->IsInside) {
        if (!_warehouseSmartDoor->isOpen) Invoke(&SmartOpz::HideWarehouse, kHideDelay);
    }
}

void SmartOpz::showStairs() {
    if (!_StairsSmartDoor->isOpen || !SpamStoper) return;
    // Both volumes are tested even after the first has cleared the latch, so a player touching
    // both gets both sides back in one frame.
    if (_DoorOptTrigger_Stairs->IsInside) {
        Show(Corridor, true);
        SpamStoper = false;
    }
    if (_DoorOptTrigger_Corridor->IsInside) {
        Show(Stairs, true);
        SpamStoper = false;
    }
}

void SmartOpz::showWarehouse() {
    if (!_warehouseSmartDoor->isOpen || !SpamStoper2) return;
    if (_DoorOptTrigger_corridor2->IsInside) {
        Show(WareHouse, true);
        SpamStoper2 = false;
        Debug::Log("Spaming?");
    }
    if (_DoorOptTrigger_Warehouse->IsInside) {
        Show(Corridor, true);
        SpamStoper2 = false;
    }
}

void SmartOpz::HideWarehouse() {
    Show(WareHouse, false);
    SpamStoper2 = true;
}

void SmartOpz::HideCorridor() {
    Show(Corridor, false);
    // Usually set already, but it matters when the door opens during the delay. Say it closes at 0
    // s and opens at 0.1 s, and the corridor is shown and the latch cleared; this step still hides
    // it at 0.25 s, and the fresh latch lets showWarehouse bring it back.
    SpamStoper2 = true;
}

PF_REGISTER(SmartOpz, [](ClassBuilder<SmartOpz>& c) {
    c.group("Doors");
    c.field(PF_MEMBER(SmartOpz::_StairsSmartDoor));
    c.field(PF_MEMBER(SmartOpz::_warehouseSmartDoor));
    c.group("Volumes");
    c.field(PF_MEMBER(SmartOpz::_Trigger_Stairs));
    c.field(PF_MEMBER(SmartOpz::_DoorOptTrigger_Stairs));
    c.field(PF_MEMBER(SmartOpz::_DoorOptTrigger_Corridor));
    c.field(PF_MEMBER(SmartOpz::_Trigger_warehouse));
    c.field(PF_MEMBER(SmartOpz::_DoorOptTrigger_Warehouse));
    c.field(PF_MEMBER(SmartOpz::_DoorOptTrigger_corridor2));
    c.field(PF_MEMBER(SmartOpz::_Trigger_Corridor));
    c.group("Rooms");
    c.field(PF_MEMBER(SmartOpz::Stairs));
    c.field(PF_MEMBER(SmartOpz::Corridor));
    c.field(PF_MEMBER(SmartOpz::SmallRoom)).optional();
    c.field(PF_MEMBER(SmartOpz::WareHouse));
    c.field(PF_MEMBER(SmartOpz::BigRoom)).optional();
    c.field(PF_MEMBER(SmartOpz::SmallCorridor)).optional();
    c.group("");
    c.step(PF_MEMBER(SmartOpz::HideWarehouse));
    c.step(PF_MEMBER(SmartOpz::HideCorridor));
});
