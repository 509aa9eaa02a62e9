/*
 * Registers the shared remark fields and exposes showing and closing the line as named steps.
 */
#include "game/conversation/FishWhentSleep.h"

PF_REGISTER(FishWhentSleep, [](pf::ClassBuilder<FishWhentSleep>& c) {
    Remark::describeRemark(c);
    c.step("fishInteracter", &FishWhentSleep::fishInteracter);
    c.step("skipFishInteractiobn", &FishWhentSleep::skipFishInteractiobn);
});
