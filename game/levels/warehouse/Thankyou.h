// The captive's thanks, on the volume that shows up a second after the lock breaks. Variant 1
// thanks the player; passing its second line swaps the standing captive for the one that
// follows. Variant 2, made available by the safe keypad's E, is a short talk on the way out.
// The object is stored inactive, so its start step (which marks the captive free) runs only
// when the broken lock shows it.
#pragma once

#include <string>

#include "game/conversation/ConversationBeat.h"

class Thankyou : public ConversationBeat {
  public:
    std::string Text01, Text02, Text03, Text04, Text05, Text06;
    pf::GameObject* OldGrivelTrigger = nullptr;  // the cell's volume, put away
    pf::GameObject* Grivel = nullptr;            // the captive standing at the cell
    pf::GameObject* FollowingGrivel = nullptr;   // the captive that walks after the player
    pf::GameObject* ThankYouTrigger = nullptr;   // put away at the end of the thanks
    bool GrivelIsFree = false;                   // read by the exit door

    Thankyou();

    void Start() override;
    void thanksConversation() { openBeat(); }
};
