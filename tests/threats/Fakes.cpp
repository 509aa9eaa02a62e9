/*
 * Registers the fakes in one place for the threat tests' program; the empty lambdas add nothing to
 * their descriptions.
 */
#include "tests/threats/Threats.h"

PF_REGISTER(FakeCollider, [](pf::ClassBuilder<FakeCollider>&) {});
PF_REGISTER(ArrivalProbe, [](pf::ClassBuilder<ArrivalProbe>&) {});
PF_REGISTER(FlagAnimator, [](pf::ClassBuilder<FlagAnimator>&) {});
PF_REGISTER(SoundRecorder, [](pf::ClassBuilder<SoundRecorder>&) {});
PF_REGISTER(DestinationRecorder, [](pf::ClassBuilder<DestinationRecorder>&) {});
