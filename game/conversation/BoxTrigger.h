// The player's remark at the boxes. Unlike the other remarks, walking in again while armed
// changes nothing.
#pragma once

#include "game/conversation/Remark.h"

class BoxTrigger : public Remark {
  public:
    BoxTrigger() { enterNeedsOutside = true; }
};
