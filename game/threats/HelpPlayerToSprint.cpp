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
    c.field("HelpUI", &HelpPlayerToSprint::HelpUI);
    c.staticField("DiedOnce", &HelpPlayerToSprint::DiedOnce);
    c.step("destroyUI", &HelpPlayerToSprint::destroyUI);
});
PF_KEEP_STATICS(HelpPlayerToSprint::DiedOnce);
