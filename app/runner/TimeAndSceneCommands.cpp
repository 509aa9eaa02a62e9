// Commands that let time pass, change how fast it runs, or put the game in another scene.
#include "app/runner/CommandPlay.h"

namespace app {

using namespace pf;

namespace {

Step waitOut(Play& play, const Command& c) {
    return play.reached(c.duration) ? Step::Done : Step::Running;
}

const CommandRow kRows[] = {
    // Real frame time: a wait goes on while the game is paused.
    {Op::Wait, "wait",
     [](LineParser& p, Command& c) {
         c.duration = p.duration();
         p.expectEnd();
     },
     [](const Command& c) { return DurationText(c.duration); }, waitOut, nullptr, waitOut,
     /*needsInput=*/false},
    {Op::TimeScale, "timescale",
     [](LineParser& p, Command& c) {
         const Token& tk = p.next("time scale");
         double v = 0;
         if (!ParseNumber(tk.text, v) || v < 0 || v > 100)
             throw LineError{"time scale must be a number 0..100, not " + Quote(tk.text)};
         c.amount = float(v);
         p.expectEnd();
     },
     [](const Command& c) { return NumberText(c.amount); },
     [](Play&, const Command& c) {
         Time::setTimeScale(c.amount);
         return Step::Done;
     }},
    // At once, for tests; a script that starts with it starts there.
    {Op::SceneLoad, "scene load",
     [](LineParser& p, Command& c) { c.target = p.rest("scene name"); },
     [](const Command& c) { return Quoted(c.target); },
     [](Play& play, const Command& c) {
         if (!play.engine.loadSceneNow(c.target)) return play.fail(play.engine.fatalError());
         return Step::Done;
     }},
};

}  // namespace

std::span<const CommandRow> TimeAndSceneCommands() { return kRows; }

}  // namespace app
