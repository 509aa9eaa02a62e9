#include "game/conversation/PlayerWantToExit.h"

#include "game/conversation/DialogueFile.h"

void PlayerWantToExit::Awake() { Text01 = DialogueFile::Line("remarks", "", "PlayerWantToExit"); }

PF_REGISTER(PlayerWantToExit, [](pf::ClassBuilder<PlayerWantToExit>& c) {
    Remark::describeRemark(c, {.text = false, .saidByDorvane = true});
    c.check(
        [](PlayerWantToExit&) { return DialogueFile::Check("remarks", "", "PlayerWantToExit"); });
});
