#include "game/levels/warehouse/HoldToEat.h"

#include "game/levels/warehouse/SitDownTriggerLevel3.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void HoldToEat::Update() {
    SitDownTriggerLevel3& seat = *_SitDownTriggerLevel3;
    bool offered = seat.IsSit && !seat.Eated;
    if (Face->activeSelf() != offered) Face->SetActive(offered);
    bool held =
        offered && Input::GetMouseButton(0) && Area->screenRect().Contains(Input::mousePosition());
    if (held == IsHeld) return;
    IsHeld = held;
    if (held)
        _SitDownTriggerLevel3->spanstopper();
    else
        _SitDownTriggerLevel3->eating();
}

PF_REGISTER(HoldToEat, [](ClassBuilder<HoldToEat>& c) {
    c.field("_SitDownTriggerLevel3", &HoldToEat::_SitDownTriggerLevel3);
    c.field("Area", &HoldToEat::Area);
    c.field("Face", &HoldToEat::Face);
});
