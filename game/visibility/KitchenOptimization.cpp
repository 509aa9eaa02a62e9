#include "game/visibility/KitchenOptimization.h"

#include "game/conversation/Panels.h"
#include "game/conversation/Trigger.h"
#include "game/player/SmartDoor.h"
#include "platform/registry.h"

using namespace pf;
using panels::Show;

// The level starts outside the kitchen.
void KitchenOptimization::Start() {
    Show(KitchenObjects, false);
    Show(OutSideObjects, true);
}

void KitchenOptimization::Update() {
    bool inKitchen = KitchenTrigger->IsInside, outside = OutSideTrigger->IsInside;
    if (Door->isOpen) {
        // A hide asked for while the door was shut would blank the room seen through it.
        CancelInvoke(&KitchenOptimization::HideKitchen);
        CancelInvoke(&KitchenOptimization::HideOutside);
        if (outside) {
            Show(KitchenObjects, true);
            SpamStoper1 = false;
        } else if (inKitchen) {
            Show(OutSideObjects, true);
            SpamStoper1 = false;
        }
        return;
    }
    // The side the player stands in is never hidden, however he came to be there behind the
    // shut door: a hidden room has no floor.
    if (inKitchen && !KitchenObjects->activeSelf()) {
        Show(KitchenObjects, true);
        SpamStoper1 = false;
    }
    if (outside && !OutSideObjects->activeSelf()) {
        Show(OutSideObjects, true);
        SpamStoper1 = false;
    }
    if (inKitchen) CancelInvoke(&KitchenOptimization::HideKitchen);
    if (outside) CancelInvoke(&KitchenOptimization::HideOutside);
    // In the doorway he is on both sides: nothing goes.
    if (inKitchen == outside) return;
    void (KitchenOptimization::*hide)() =
        inKitchen ? &KitchenOptimization::HideOutside : &KitchenOptimization::HideKitchen;
    pf::GameObject* other = inKitchen ? OutSideObjects : KitchenObjects;
    if (other->activeSelf() && !IsInvoking(hide)) Invoke(hide, kHideDelay);
}

void KitchenOptimization::HideKitchen() {
    Show(KitchenObjects, false);
    SpamStoper1 = true;
}

void KitchenOptimization::HideOutside() {
    Show(OutSideObjects, false);
    SpamStoper1 = true;
}

PF_REGISTER(KitchenOptimization, [](ClassBuilder<KitchenOptimization>& c) {
    c.field(PF_MEMBER(KitchenOptimization::Door));
    c.field(PF_MEMBER(KitchenOptimization::KitchenTrigger));
    c.field(PF_MEMBER(KitchenOptimization::OutSideTrigger));
    c.field(PF_MEMBER(KitchenOptimization::KitchenObjects));
    c.field(PF_MEMBER(KitchenOptimization::OutSideObjects));
    c.step(PF_MEMBER(KitchenOptimization::HideKitchen));
    c.step(PF_MEMBER(KitchenOptimization::HideOutside));
});
