#include "game/menus/StartFinish.h"

#include "platform/registry.h"

void StartFinish::Play() { pf::SceneManager::LoadScene("MainMenu"); }

PF_REGISTER(StartFinish,
            [](pf::ClassBuilder<StartFinish>& c) { c.step(PF_MEMBER(StartFinish::Play)); });
