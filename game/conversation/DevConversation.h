// The talk at the counter of the dev yard: three lines, then a shorter second variant once
// something re-arms it (IsDone cleared). A small, complete example of a conversation beat.
#pragma once

#include <string>

#include "game/conversation/ConversationBeat.h"

class DevConversation : public ConversationBeat {
  public:
    std::string Text01, Text02, Text03, Text04, Text05;

    DevConversation();
};
