#include "game/conversation/FishWhentSleep.h"

PF_REGISTER(FishWhentSleep, [](pf::ClassBuilder<FishWhentSleep>& c) {
    Remark::describeRemark(c);
    c.step(PF_MEMBER(FishWhentSleep::fishInteracter));
    c.step(PF_MEMBER(FishWhentSleep::skipFishInteractiobn));
});
