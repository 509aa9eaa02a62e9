#include "game/menus/Fps.h"

#include <cmath>
#include <cstdio>

#include "platform/input.h"
#include "platform/registry.h"
#include "platform/ui.h"

using namespace pf;

void Fps::Update() {
    // One tenth of the way to each new frame time: steady enough to read.
    deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

void Fps::Format(float smoothedSeconds, char (&out)[32]) {
    // No frame timed yet reads as 0 rather than an endless rate.
    double rate = smoothedSeconds > 0 ? std::round(1.0 / smoothedSeconds) : 0;
    if (!(rate < 1e9)) rate = 0;
    std::snprintf(out, sizeof out, " %.0f fps", rate);
}

void Fps::OnGUI() {
    int w = Screen::width(), h = Screen::height();
    int line = h * 3 / 100;
    char text[32];
    Format(deltaTime, text);
    // Rectangles count from the bottom left: the top strip of the screen.
    GUI::Label(Rect{0, float(h - line), float(w), float(line)}, text, line, Color{1, 1, 1, 1},
               Text::Align::UpperLeft);
}

PF_REGISTER(Fps, [](ClassBuilder<Fps>& c) { c.field(PF_MEMBER(Fps::deltaTime)).range(0, 60); });
