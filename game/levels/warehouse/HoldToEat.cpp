#include "game/levels/warehouse/HoldToEat.h"

#include "game/levels/warehouse/SitDownTriggerLevel3.h"
#include "game/player/Accessibility.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void HoldToEat::Update() {
    SitDownTriggerLevel3& seat = *_SitDownTriggerLevel3;
    bool offered = seat.IsSit && !seat.Eated;
    if (Face->activeSelf() != offered) Face->SetActive(offered);
    // Being offered is part of being held, so finishing the burger under the finger counts as a
    // release; eating() then returns at once because Eated is set.
    bool held =
        offered && Input::GetMouseButton(0) && Area->screenRect().Contains(Input::mousePosition());
    if (held == IsHeld) return;
    IsHeld = held;
    // Eating by one press: a finger put down starts it, the next one stops it.
    if (Accessibility::pressToEat) {
        if (!held) return;
        // The seat's own flag decides, so a press here can also stop a hold that the E key
        // started.
        if (!seat.SpamStoper02)
            seat.spanstopper();
        else
            seat.eating();
        return;
    }
    if (held)
        _SitDownTriggerLevel3->spanstopper();
    else
        _SitDownTriggerLevel3->eating();
}

PF_REGISTER(HoldToEat, [](ClassBuilder<HoldToEat>& c) {
    c.field(PF_MEMBER(HoldToEat::_SitDownTriggerLevel3));
    c.field(PF_MEMBER(HoldToEat::Area));
    c.field(PF_MEMBER(HoldToEat::Face));
});
