// The player's remark at the ketchup on the floor; its words are fixed (content/dialogue/
// remarks.txt), so the scene gives no Text01.
#pragma once

#include "game/conversation/Remark.h"

class WhyIsThereBlood : public Remark {
  public:
    void Awake() override;
};
