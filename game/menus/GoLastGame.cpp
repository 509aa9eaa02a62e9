#include "game/menus/GoLastGame.h"

#include "platform/registry.h"

void GoLastGame::GoLastGamee() { pf::SceneManager::LoadScene("LastGameUI"); }

PF_REGISTER(GoLastGame,
            [](pf::ClassBuilder<GoLastGame>& c) { c.step(PF_MEMBER(GoLastGame::GoLastGamee)); });
