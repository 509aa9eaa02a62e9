// Commands that work what is on the screen as a player's finger would: the on-screen stick,
// found where it is drawn, and widgets by name (clicked, held, set).
#include "app/runner/CommandPlay.h"
#include "engine/scene_io/FieldText.h"
#include "engine/scene_io/Json.h"
#include "platform/ui.h"

namespace app {

using namespace pf;

namespace {

// A Button or Toggle that a tap on its middle would work: clicks it, or says why it cannot.
bool clickWidget(Play& play, const Command& c, std::string& why) {
    GameObject* o = SelectObject(play.engine.scene(), c.target, why);
    if (!o) return false;
    auto* button = o->GetComponent<Button>();
    auto* toggle = button ? nullptr : o->GetComponent<Toggle>();
    Selectable* widget = button ? static_cast<Selectable*>(button) : toggle;
    if (!widget) {
        why = Quote(o->path()) + " has no Button or Toggle";
        return false;
    }
    if (!widget->canBeClicked()) {
        why = Quote(o->path()) + " cannot be clicked (inactive, disabled or not interactable)";
        return false;
    }
    // A player's tap lands on whatever is on top: a widget under another one cannot be clicked.
    if (auto* rect = o->GetComponent<RectTransform>()) {
        Rect r = rect->screenRect();
        GameObject* top = UI::HitTest({r.x + r.width / 2, r.y + r.height / 2});
        if (top != o) {
            why = Quote(o->path()) + (top ? " is covered by " + Quote(top->path())
                                          : std::string(" is covered where a tap would land"));
            return false;
        }
    }
    if (button)
        button->Click();
    else
        toggle->Click();
    return true;
}

// A widget value: JSON when it reads as JSON, else plain text (an option's label).
json::Node widgetValue(const std::string& text) {
    json::Node n;
    json::ParseError e;
    if (json::Parse(text, n, e)) return n;
    return json::MakeString(text);
}

bool setWidget(Play& play, const Command& c, std::string& why) {
    GameObject* found = SelectObject(play.engine.scene(), c.target, why);
    if (!found) return false;
    json::Node v = widgetValue(c.value);
    GameObject& o = *found;
    if (auto* s = o.GetComponent<Slider>()) {
        if (!v.isNumber()) {
            why = "a slider takes a number, not " + c.value;
            return false;
        }
        s->setValue(float(v.number));
        return true;
    }
    if (auto* tg = o.GetComponent<Toggle>()) {
        if (v.kind != json::Node::Kind::Bool) {
            why = "a toggle takes true or false, not " + c.value;
            return false;
        }
        tg->setIsOn(v.boolean);
        return true;
    }
    if (auto* d = o.GetComponent<Dropdown>()) {
        if (v.kind == json::Node::Kind::Int) {
            if (v.integer < 0 || v.integer >= int64_t(d->options.size())) {
                why = "option " + c.value + " is out of range 0.." +
                      std::to_string(int(d->options.size()) - 1);
                return false;
            }
            d->setValue(int(v.integer));
            return true;
        }
        for (size_t i = 0; i < d->options.size(); ++i)
            if (d->options[i] == c.value) {
                d->setValue(int(i));
                return true;
            }
        why = "the drop-down has no option " + Quote(c.value);
        return false;
    }
    why = Quote(o.path()) + " has no Slider, Toggle or Dropdown";
    return false;
}

Step clickStep(Play& play, const Command& c) {
    std::string why;
    bool clicked = clickWidget(play, c, why);
    return play.until(c, clicked, why);
}

// The finger (without --touch, the mouse button) goes down on the widget's middle.
Step holdWidget(Play& play, const Command& c) {
    Vec2 at;
    std::string why;
    if (!play.screen.widgetCentre(c.target, at, why)) return play.fail(why);
    if (play.engine.mobile) {
        play.input->touchDown(ScreenHands::kHoldFinger, at);
    } else {
        play.input->pointerMove(at);
        play.input->pointerDown(0);
    }
    play.screen.widgetHeld = true;
    return Step::Running;
}

// Lets go once the time is up; done when a frame has seen the release.
Step releaseWidget(Play& play, const Command& c) {
    if (!play.screen.widgetHeld) return Step::Done;
    if (!play.reached(c.duration)) return Step::Running;
    if (play.engine.mobile)
        play.input->touchUp(ScreenHands::kHoldFinger);
    else
        play.input->pointerUp(0);
    play.screen.widgetHeld = false;
    return Step::Running;
}

std::string formatStick(const Command& c) {
    return NumberText(c.point.x) + " " + NumberText(c.point.y);
}

const CommandRow kRows[] = {
    {Op::StickRelease, "stick release", [](LineParser& p, Command&) { p.expectEnd(); },
     [](const Command&) { return std::string(); },
     [](Play& play, const Command&) {
         play.screen.pushStick(Vec2(0));
         return Step::Done;
     }},
    // A new press goes down at the centre this frame; the push lands on the next.
    {Op::Stick, "stick",
     [](LineParser& p, Command& c) {
         c.point.x = p.stickValue("x");
         c.point.y = p.stickValue("y");
         p.expectEnd();
     },
     formatStick,
     [](Play& play, const Command& c) {
         Vec2 centre;
         float radius = 0;
         if (!play.screen.stickPlace(centre, radius))
             return play.fail(
                 "no on-screen stick is shown (not a --touch run, or the player is held still)");
         bool fresh = !play.screen.stickHeld();
         play.screen.pushStick(c.point);
         return fresh ? Step::Running : Step::Done;
     },
     nullptr,
     [](Play& play, const Command& c) {
         play.screen.pushStick(c.point);
         return Step::Done;
     }},

    {Op::UiClick, "ui click",
     [](LineParser& p, Command& c) {
         p.takeWithin(c.within);
         c.target = p.rest("widget");
     },
     [](const Command& c) { return Word(c.target) + WithinText(c.within); }, clickStep, nullptr,
     clickStep},
    {Op::UiSet, "ui set",
     [](LineParser& p, Command& c) {
         c.target = p.word("widget");
         c.value = p.rest("value");
     },
     [](const Command& c) { return Word(c.target) + " " + Word(c.value); },
     [](Play& play, const Command& c) {
         std::string why;
         return setWidget(play, c, why) ? Step::Done : play.fail(why);
     }},
    {Op::UiHold, "ui hold",
     [](LineParser& p, Command& c) {
         c.target = p.word("widget");
         c.duration = p.duration();
         p.expectEnd();
     },
     [](const Command& c) { return Word(c.target) + " " + DurationText(c.duration); }, holdWidget,
     nullptr, releaseWidget},
};

}  // namespace

std::span<const CommandRow> ScreenHandsCommands() { return kRows; }

}  // namespace app
