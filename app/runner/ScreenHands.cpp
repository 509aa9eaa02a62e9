#include "app/runner/ScreenHands.h"

#include <algorithm>

#include "app/runner/ScriptLine.h"
#include "engine/scene_io/FieldText.h"
#include "platform/components.h"
#include "platform/ui.h"

namespace app {

using namespace pf;

bool ScreenHands::stickPlace(Vec2& centre, float& radius) const {
    if (!engine_.mobile) return false;  // the stick is a touch control
    for (GameObject* o : engine_.scene().objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        auto* stick = o->GetComponent<Joystick>();
        auto* rect = stick ? o->GetComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        Rect r = rect->screenRect();
        centre = {r.x + r.width / 2, r.y + r.height / 2};
        radius = std::min(r.width, r.height) / 2;
        return radius > 0;
    }
    return false;
}

void ScreenHands::pushStick(const Vec2& push) {
    Vec2 centre;
    float radius = 0;
    bool shown = stickPlace(centre, radius);
    if (push == Vec2(0) || !shown) {
        if (stickHeld_) input().touchUp(kStickFinger);
        stickHeld_ = false;
        return;
    }
    if (!stickHeld_) {
        input().touchDown(kStickFinger, centre);
        stickHeld_ = true;
        return;
    }
    // Within the base, so the thumb never slips off its edge.
    Vec2 p = glm::length(push) > 1 ? glm::normalize(push) : push;
    input().touchMove(kStickFinger, centre + p * radius * 0.98f);
}

bool ScreenHands::widgetCentre(const std::string& selector, Vec2& at, std::string& why) const {
    GameObject* o = SelectObject(engine_.scene(), selector, why);
    if (!o) return false;
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect || !o->activeInHierarchy()) {
        why = Quote(o->path()) + (rect ? " is not shown" : " is no widget (no RectTransform)");
        return false;
    }
    Rect r = rect->screenRect();
    at = {r.x + r.width / 2, r.y + r.height / 2};
    // A finger lands on whatever is on top.
    GameObject* top = UI::HitTest(at);
    bool within = false;
    for (const Transform* t = top ? &top->transform() : nullptr; t && !within; t = t->parent())
        within = t == &o->transform();
    // Nothing on top is fine: a control may read the finger from its own area.
    if (top && !within) {
        why = Quote(o->path()) + " is covered by " + Quote(top->path());
        return false;
    }
    return true;
}

}  // namespace app
