/*
 * Registers the three fakes with empty builder callbacks that describe no fields.
 */
#include "tests/player/Fakes.h"

#include "platform/registry.h"

PF_REGISTER(FakeMover, [](pf::ClassBuilder<FakeMover>&) {});
PF_REGISTER(FakeAudio, [](pf::ClassBuilder<FakeAudio>&) {});
PF_REGISTER(FakeJoystick, [](pf::ClassBuilder<FakeJoystick>&) {});
