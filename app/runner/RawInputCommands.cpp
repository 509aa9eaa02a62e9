// Commands that work the player's hands directly: keys, the mouse pointer, fingers and a game
// controller, pressed, moved and let go as the script says.
#include "app/runner/CommandPlay.h"
#include "engine/input/ViewportText.h"

namespace app {

using namespace pf;

namespace {

constexpr int kMaxFinger = 31;

Vec2 pixels(Play& play, const Vec2& viewport) {
    return ToPixels(viewport, play.engine.screenWidth, play.engine.screenHeight);
}

std::string pointText(const Vec2& v) { return NumberText(v.x) + " " + NumberText(v.y); }

// ---- keys ----

void parseKey(LineParser& p, Command& c) {
    c.key = p.key();
    if (c.op == Op::KeyHold) c.duration = p.duration();
    p.expectEnd();
}
std::string formatKey(const Command& c) {
    std::string out(KeyName(c.key));
    return c.op == Op::KeyHold ? out + " " + DurationText(c.duration) : out;
}
// A tap is down for one frame; a hold until its time is up.
Step pressKey(Play& play, const Command& c) {
    play.input->keyDown(c.key);
    return Step::Running;
}
Step releaseKey(Play& play, const Command& c) {
    if (c.op == Op::KeyHold && !play.reached(c.duration)) return Step::Running;
    play.input->keyUp(c.key);
    return Step::Done;
}

// ---- the pointer ----

void parseButton(LineParser& p, Command& c) {
    if (!p.atEnd()) c.number = int(p.integer("button", 0, 2));
    p.expectEnd();
}
std::string formatButton(const Command& c) { return std::to_string(c.number); }

void parsePoint(LineParser& p, Command& c) {
    c.point.x = p.viewport("x");
    c.point.y = p.viewport("y");
    p.expectEnd();
}

// ---- fingers ----

void parseFinger(LineParser& p, Command& c) {
    c.number = int(p.integer("finger", 0, kMaxFinger));
    if (c.op != Op::TouchUp) {
        c.point.x = p.viewport("x");
        c.point.y = p.viewport("y");
    }
    p.expectEnd();
}
std::string formatFinger(const Command& c) {
    std::string out = std::to_string(c.number);
    return c.op == Op::TouchUp ? out : out + " " + pointText(c.point);
}

// ---- the game controller ----

void parsePadButton(LineParser& p, Command& c) {
    const Token& tk = p.next("pad button");
    PadButton b = PadButtonFromName(tk.text);
    if (b == PadButton::Count)
        throw LineError{"unknown pad button " + Quote(tk.text) +
                        " (A, B, X, Y, LB, RB, LT, RT, Start, Back)"};
    c.number = int(b);
    if (c.op == Op::PadHold) c.duration = p.duration();
    p.expectEnd();
}
std::string formatPadButton(const Command& c) {
    std::string out(PadButtonName(PadButton(c.number)));
    return c.op == Op::PadHold ? out + " " + DurationText(c.duration) : out;
}
Step pressPadButton(Play& play, const Command& c) {
    play.input->padButtonDown(PadButton(c.number));
    return Step::Running;
}
Step releasePadButton(Play& play, const Command& c) {
    if (c.op == Op::PadHold && !play.reached(c.duration)) return Step::Running;
    play.input->padButtonUp(PadButton(c.number));
    return Step::Done;
}

void parsePadStick(LineParser& p, Command& c) {
    const Token& side = p.next("left or right");
    if (side.text != "left" && side.text != "right")
        throw LineError{"pad stick wants left or right, not " + Quote(side.text)};
    c.number = side.text == "left" ? 0 : 1;
    c.point.x = p.stickValue("x");
    c.point.y = p.stickValue("y");
    p.expectEnd();
}

void parseNothing(LineParser& p, Command&) { p.expectEnd(); }
std::string formatNothing(const Command&) { return ""; }

const CommandRow kRows[] = {
    {Op::KeyDown, "key down", parseKey, formatKey,
     [](Play& play, const Command& c) {
         play.input->keyDown(c.key);
         return Step::Done;
     }},
    {Op::KeyUp, "key up", parseKey, formatKey,
     [](Play& play, const Command& c) {
         play.input->keyUp(c.key);
         return Step::Done;
     }},
    {Op::KeyTap, "key tap", parseKey, formatKey, pressKey, nullptr, releaseKey},
    {Op::KeyHold, "key hold", parseKey, formatKey, pressKey, nullptr, releaseKey},

    {Op::PointerMove, "pointer move", parsePoint,
     [](const Command& c) { return pointText(c.point); },
     [](Play& play, const Command& c) {
         play.input->pointerMove(pixels(play, c.point));
         return Step::Done;
     }},
    {Op::PointerDown, "pointer down", parseButton, formatButton,
     [](Play& play, const Command& c) {
         play.input->pointerDown(c.number);
         return Step::Done;
     }},
    {Op::PointerUp, "pointer up", parseButton, formatButton,
     [](Play& play, const Command& c) {
         play.input->pointerUp(c.number);
         return Step::Done;
     }},
    // Down for one frame.
    {Op::PointerTap, "pointer tap", parseButton, formatButton,
     [](Play& play, const Command& c) {
         play.input->pointerDown(c.number);
         return Step::Running;
     },
     nullptr,
     [](Play& play, const Command& c) {
         play.input->pointerUp(c.number);
         return Step::Done;
     }},
    // The desktop's captured mouse look, as after a click into the window.
    {Op::PointerCapture, "pointer capture",
     [](LineParser& p, Command& c) {
         std::string state = p.next("on or off").text;
         if (state != "on" && state != "off")
             throw LineError{"pointer capture wants on or off, not " + Quote(state)};
         c.number = state == "on" ? 1 : 0;
         p.expectEnd();
     },
     [](const Command& c) { return std::string(c.number == 1 ? "on" : "off"); },
     [](Play& play, const Command& c) {
         play.input->setMouseCaptured(c.number == 1);
         return Step::Done;
     }},

    {Op::TouchDown, "touch down", parseFinger, formatFinger,
     [](Play& play, const Command& c) {
         play.input->touchDown(c.number, pixels(play, c.point));
         return Step::Done;
     }},
    {Op::TouchMove, "touch move", parseFinger, formatFinger,
     [](Play& play, const Command& c) {
         play.input->touchMove(c.number, pixels(play, c.point));
         return Step::Done;
     }},
    {Op::TouchUp, "touch up", parseFinger, formatFinger,
     [](Play& play, const Command& c) {
         play.input->touchUp(c.number);
         return Step::Done;
     }},

    {Op::PadDown, "pad button down", parsePadButton, formatPadButton,
     [](Play& play, const Command& c) {
         play.input->padButtonDown(PadButton(c.number));
         return Step::Done;
     }},
    {Op::PadUp, "pad button up", parsePadButton, formatPadButton,
     [](Play& play, const Command& c) {
         play.input->padButtonUp(PadButton(c.number));
         return Step::Done;
     }},
    {Op::PadTap, "pad button tap", parsePadButton, formatPadButton, pressPadButton, nullptr,
     releasePadButton},
    {Op::PadHold, "pad button hold", parsePadButton, formatPadButton, pressPadButton, nullptr,
     releasePadButton},
    // "pad button A" taps, as a quick press of the button would.
    {Op::PadTap, "pad button", parsePadButton, formatPadButton, pressPadButton, nullptr,
     releasePadButton},
    // Pushed until the next `pad stick` for the same stick.
    {Op::PadStick, "pad stick", parsePadStick,
     [](const Command& c) { return (c.number == 0 ? "left " : "right ") + pointText(c.point); },
     [](Play& play, const Command& c) {
         play.input->padStick(c.number == 0 ? PadStick::Left : PadStick::Right, c.point);
         return Step::Done;
     }},
    {Op::PadUnplug, "pad unplug", parseNothing, formatNothing,
     [](Play& play, const Command&) {
         play.input->padRemoved();
         return Step::Done;
     }},
};

}  // namespace

std::span<const CommandRow> RawInputCommands() { return kRows; }

}  // namespace app
