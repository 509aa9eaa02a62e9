// Dorvane's call when the player heads for the door before the burger comes; the counter
// switches its object on at the greeting and off again later. Its words are fixed (content/
// dialogue/remarks.txt).
#pragma once

#include "game/conversation/Remark.h"

class PlayerWantToExit : public Remark {
  public:
    PlayerWantToExit() {
        saidByDorvane = true;
        promptAction = "Leave";
    }
    void Awake() override;
};
