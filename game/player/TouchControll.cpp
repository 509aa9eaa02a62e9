#include "game/player/TouchControll.h"

#include <cstdio>

#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void TouchControll::Update() {
    if (!Input::GetMouseButton(0)) return;
    Vec2 p = Input::mousePosition();
    xpos = p.x;
    char line[64];
    std::snprintf(line, sizeof line, "(%.1f, %.1f, 0.0)", p.x, p.y);
    Debug::Log(line);
    // Integer division: a width of 1081 gives 540, so 540.5 already counts.
    if (xpos > float(Screen::width() / 2)) Debug::Log("Yeah Yeah !");
}

PF_REGISTER(TouchControll,
            [](ClassBuilder<TouchControll>& c) { c.field(PF_MEMBER(TouchControll::xpos)); });
