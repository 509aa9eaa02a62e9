#include "game/conversation/PlayerWantToExit.h"

#include "game/conversation/DialogueFile.h"

void PlayerWantToExit::Awake() { Text01 = DialogueFile::Line("remarks", "", "PlayerWantToExit"); }

PF_REGISTER(PlayerWantToExit, [](pf::ClassBuilder<PlayerWantToExit>& c) {
    Remark::describeRemark(c, {.text = false, .saidByDorvane = true});
    // The front door's prompt and the skip, tapped on a phone: the E and Space keys' steps.
    c.step(PF_MEMBER(PlayerWantToExit::sayRemark));
    c.step(PF_MEMBER(PlayerWantToExit::dismissRemark));
    c.check(
        [](PlayerWantToExit&) { return DialogueFile::Check("remarks", "", "PlayerWantToExit"); });
});
