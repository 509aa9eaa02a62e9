/*
 * Fills Text01 from the remarks dialogue file on waking; the scene check tests the same key, so
 * the two strings must match.
 */
#include "game/conversation/WhyIsThereBlood.h"

#include "game/conversation/DialogueFile.h"

void WhyIsThereBlood::Awake() { Text01 = DialogueFile::Line("remarks", "", "WhyIsThereBlood"); }

PF_REGISTER(WhyIsThereBlood, [](pf::ClassBuilder<WhyIsThereBlood>& c) {
    Remark::describeRemark(c, {.text = false});
    c.check([](WhyIsThereBlood&) { return DialogueFile::Check("remarks", "", "WhyIsThereBlood"); });
});
