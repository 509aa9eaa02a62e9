#include "game/threats/HelpPlayerToSprint.h"

#include "platform/registry.h"
#include "platform/statics.h"

using namespace pf;

void HelpPlayerToSprint::Start() {
    if (DiedOnce) {
        HelpUI->SetActive(true);
        Invoke(&HelpPlayerToSprint::destroyUI, kShownFor);
    } else {
        HelpUI->SetActive(false);
    }
}

void HelpPlayerToSprint::destroyUI() { Destroy(HelpUI); }

PF_REGISTER(HelpPlayerToSprint, [](ClassBuilder<HelpPlayerToSprint>& c) {
    c.field(PF_MEMBER(HelpPlayerToSprint::HelpUI));
    c.staticField(PF_MEMBER(HelpPlayerToSprint::DiedOnce));
    c.step(PF_MEMBER(HelpPlayerToSprint::destroyUI));
});
PF_KEEP_STATICS(HelpPlayerToSprint::DiedOnce);
