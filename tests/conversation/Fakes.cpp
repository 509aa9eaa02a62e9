/*
 * Registers both test components by name, with TestText's text as a field.
 */
#include "tests/conversation/Yard.h"

PF_REGISTER(FakeCollider, [](pf::ClassBuilder<FakeCollider>&) {});
PF_REGISTER(TestText,
            [](pf::ClassBuilder<TestText>& c) { c.field<std::string>("text", &TestText::text); });
