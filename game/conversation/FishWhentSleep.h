// The player's remark at the fish tank, with on-screen controls: fishInteracter shows the line,
// skipFishInteractiobn closes it; E and Space call them.
#pragma once

#include "game/conversation/Remark.h"

class FishWhentSleep : public Remark {
  public:
    void fishInteracter() { sayRemark(); }
    void skipFishInteractiobn() { dismissRemark(); }
};
