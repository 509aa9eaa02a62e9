// A highlight that shows the player where to go to talk, and goes out once that talk opens:
// it has served, and left lit it would hang over the speaker's head for the rest of the level.
// Whatever shows it decides when it comes on; it only ever switches itself off.
#pragma once

#include "game/conversation/ConversationBeat.h"
#include "platform/engine.h"

class HighlightUntilTalk : public pf::Behaviour {
  public:
    ConversationBeat* Talk = nullptr;  // the conversation the highlight leads to

    void Update() override;
};
