/*
 * Switches the two sides of the restaurant by the door's state and the volume the player is in. An
 * open door brings back the side he is not on and clears the latch. A closed door schedules the
 * hiding of that side, and the latch set by the hide step then keeps Update idle until the door
 * opens again.
 */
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
    if (Door->isOpen) {
        // The outside is tested first, so a player inside both volumes gets the kitchen shown.
        if (OutSideTrigger->IsInside) {
            Show(KitchenObjects, true);
            SpamStoper1 = false;
        } else if (KitchenTrigger->IsInside) {
            Show(OutSideObjects, true);
            SpamStoper1 = false;
        }
        // With the player in neither volume an open door changes nothing.
        return;
    }
    if (SpamStoper1) return;
    // The latch waits for the hide step itself, so it is asked for each frame until then.
    if (KitchenTrigger->IsInside) {
        // Start leaves the kitchen off, so a player found inside needs it switched on before the
        // other side goes.
        Show(KitchenObjects, true);
        Invoke("HideOutside", kHideDelay);
    } else if (OutSideTrigger->IsInside) {
        Invoke("HideKitchen", kHideDelay);
    }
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
    c.field("Door", &KitchenOptimization::Door);
    c.field("KitchenTrigger", &KitchenOptimization::KitchenTrigger);
    c.field("OutSideTrigger", &KitchenOptimization::OutSideTrigger);
    c.field("KitchenObjects", &KitchenOptimization::KitchenObjects);
    c.field("OutSideObjects", &KitchenOptimization::OutSideObjects);
    c.step("HideKitchen", &KitchenOptimization::HideKitchen);
    c.step("HideOutside", &KitchenOptimization::HideOutside);
});
