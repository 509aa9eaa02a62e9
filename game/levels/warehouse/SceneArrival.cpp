#include "game/levels/warehouse/SceneArrival.h"

#include "platform/registry.h"

void SceneArrival::Start() { pf::Debug::Log(line); }

PF_REGISTER(SceneArrival,
            [](pf::ClassBuilder<SceneArrival>& c) { c.field(PF_MEMBER(SceneArrival::line)); });
