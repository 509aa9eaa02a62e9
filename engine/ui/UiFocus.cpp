// Menus without a pointer: the arrow keys (and W A S D, and the controller's left stick) move
// a focus from control to control of a menu (a navigable canvas group), to the nearest one that
// way; Enter or the controller's A works it, as a click would; left and right move a slider; an
// open drop-down takes up and down for its options. The focus shows only once such a key is used,
// and goes when the pointer is pressed. Also what the player sees of it all: the control under
// the mouse lightens on a menu, the one in focus is framed, a toggle that is off says so.
#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/UiSystem.h"
#include "platform/input.h"

namespace pf {

namespace {

constexpr float kStickPush = 0.5f;  // a push past half way is one step
constexpr Color kHoverColor{1, 1, 1, 0.16f};
constexpr Color kFocusColor{1, 0.85f, 0.55f, 1};
constexpr Color kOffWordsColor{0.72f, 0.72f, 0.76f, 1};

Vec2 centreOf(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// This frame's step, from keys that went down or a stick pushed past half way.
Vec2 stepAsked(Vec2& stickWas) {
    Vec2 step{0};
    if (Input::GetKeyDown(Key::UpArrow) || Input::GetKeyDown(Key::W)) step.y += 1;
    if (Input::GetKeyDown(Key::DownArrow) || Input::GetKeyDown(Key::S)) step.y -= 1;
    if (Input::GetKeyDown(Key::RightArrow) || Input::GetKeyDown(Key::D)) step.x += 1;
    if (Input::GetKeyDown(Key::LeftArrow) || Input::GetKeyDown(Key::A)) step.x -= 1;
    if (Input::device() == InputDevice::Gamepad) {
        const Vec2 stick{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
        auto pushed = [](float now, float was, float sign) {
            return now * sign > kStickPush && was * sign <= kStickPush;
        };
        if (step.x == 0)
            step.x = pushed(stick.x, stickWas.x, 1)    ? 1.f
                     : pushed(stick.x, stickWas.x, -1) ? -1.f
                                                       : 0.f;
        if (step.y == 0)
            step.y = pushed(stick.y, stickWas.y, 1)    ? 1.f
                     : pushed(stick.y, stickWas.y, -1) ? -1.f
                                                       : 0.f;
        stickWas = stick;
    } else {
        stickWas = Vec2{0};
    }
    return step;
}

// The menu a control belongs to: the nearest navigable canvas group at or above it.
const GameObject* menuOf(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c->alive())
                if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->navigable)
                    return &t->gameObject();
    return nullptr;
}

}  // namespace

bool UiSystem::reachable(const Selectable& s) const {
    if (!s.alive() || !s.canBeClicked() || !menuOf(s.gameObject())) return false;
    // What a tap on its centre reaches: a page laid over it hides it from the focus too.
    const Rect r = ui::PlacementOf(s.gameObject()).screen;
    return receiverOf(topNode(centreOf(r))).selectable == &s;
}

// The menu on top (the last drawn with a control to reach): the focus stays inside it, as a
// settings panel over the main menu keeps it.
const GameObject* UiSystem::topMenu() const {
    for (size_t i = nodes_.size(); i-- > 0;)
        for (auto& comp : nodes_[i].object->components()) {
            auto* s = comp->alive() ? dynamic_cast<Selectable*>(comp.get()) : nullptr;
            if (s && reachable(*s)) return menuOf(s->gameObject());
        }
    return nullptr;
}

bool UiSystem::focusable(const Selectable& s, const GameObject* menu) const {
    return menu && reachable(s) && menuOf(s.gameObject()) == menu;
}

// The top one on screen, the leftmost of a row.
Selectable* UiSystem::firstFocus() const {
    const GameObject* menu = topMenu();
    Selectable* best = nullptr;
    Vec2 bestAt{0};
    for (const Node& n : nodes_)
        for (auto& comp : n.object->components()) {
            auto* s = comp->alive() ? dynamic_cast<Selectable*>(comp.get()) : nullptr;
            if (!s || !focusable(*s, menu)) continue;
            const Vec2 at = centreOf(n.place.screen);
            if (!best || at.y > bestAt.y + 1 ||
                (std::abs(at.y - bestAt.y) <= 1 && at.x < bestAt.x)) {
                best = s;
                bestAt = at;
            }
        }
    return best;
}

// The nearest control that way: within about 60 degrees of it if there is one, those in line with
// the focus first.
void UiSystem::moveFocus(const Vec2& direction) {
    const GameObject* menu = topMenu();
    const Vec2 from = centreOf(ui::PlacementOf(focused_->gameObject()).screen);
    Selectable* best = nullptr;
    float bestScore = 0;
    bool bestInCone = false;
    for (const Node& n : nodes_)
        for (auto& comp : n.object->components()) {
            auto* s = comp->alive() ? dynamic_cast<Selectable*>(comp.get()) : nullptr;
            if (!s || s == focused_ || !focusable(*s, menu)) continue;
            const Vec2 d = centreOf(n.place.screen) - from;
            const float along = d.x * direction.x + d.y * direction.y;
            if (along <= 1) continue;
            const float across = std::abs(d.x * direction.y - d.y * direction.x);
            const bool inCone = across <= 2 * along;
            const float score = along + 3 * across;
            if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
                best = s;
                bestScore = score;
                bestInCone = inCone;
            }
        }
    if (best) focused_ = best;
}

void UiSystem::workFocus() {
    if (auto* d = dynamic_cast<Dropdown*>(focused_)) {
        if (open_ == d && optionFocus_ >= 0) {
            const int chosen = optionFocus_;
            closeOpen();
            d->setValue(chosen);
        } else {
            d->Click();
            optionFocus_ = d->value();
        }
        return;
    }
    if (!dynamic_cast<Slider*>(focused_)) act(*focused_);
}

bool UiSystem::navigate(bool padPress) {
    if (Input::GetMouseButtonDown(0) || Input::touchCount() > 0) focusShown_ = false;
    const Vec2 step = stepAsked(stickWas_);
    const bool work = Input::GetKeyDown(Key::Return) || padPress;
    if (step.x == 0 && step.y == 0 && !(work && focusShown_)) return false;
    walk();
    if (!focused_ || !focusable(*focused_, topMenu())) {
        // A new menu (or the first key): the focus lands on its first control and shows
        // there; this key neither moves it nor works it.
        if (open_ && focused_ != open_) closeOpen();
        focused_ = firstFocus();
        optionFocus_ = -1;
        focusShown_ = focused_ != nullptr;
        return false;
    }
    if (!focusShown_) {
        focusShown_ = true;
        return false;
    }
    if (open_ && open_ == focused_) {
        const int count = int(open_->options.size());
        if (optionFocus_ < 0) optionFocus_ = open_->value();
        // The list runs down the screen: down is the next option.
        if (step.y != 0) optionFocus_ = std::clamp(optionFocus_ - int(step.y), 0, count - 1);
    } else if (auto* slider = dynamic_cast<Slider*>(focused_); slider && step.x != 0) {
        const float range = slider->maxValue - slider->minValue;
        float by = range / 20;
        if (slider->wholeNumbers) by = std::max(1.f, std::round(by));
        slider->setValue(slider->value() + by * step.x);
    } else if (step.x != 0 || step.y != 0) {
        moveFocus(step.x != 0 ? Vec2{step.x, 0} : Vec2{0, step.y});
    }
    if (work) workFocus();
    return work;
}

// ---- what the player sees of it ----

void UiSystem::frame(const Rect& r, Color c, float width, int sortingOrder) {
    const Rect sides[] = {{r.x - width, r.y - width, r.width + 2 * width, width},
                          {r.x - width, r.y + r.height, r.width + 2 * width, width},
                          {r.x - width, r.y, width, r.height},
                          {r.x + r.width, r.y, width, r.height}};
    for (const Rect& side : sides) {
        ui::DrawItem d;
        d.rect = side;
        d.color = c;
        d.alpha = c.a;
        d.sortingOrder = sortingOrder;
        draw_.push_back(d);
    }
}

// Words on a toggle that is off, so an empty box never reads as a box not drawn yet.
void UiSystem::offWords(const Node& n, const Toggle& t) {
    if (t.isOn() || t.offLabel.empty() || !t.enabled) return;
    ui::DrawItem d;
    d.kind = ui::DrawItem::Kind::Text;
    d.rect = n.place.screen;
    d.color = Color{kOffWordsColor.r, kOffWordsColor.g, kOffWordsColor.b, n.groupAlpha};
    d.alpha = n.groupAlpha;
    d.text = Language::Show(t.offLabel);
    d.fontSize = n.place.screen.height * 0.36f;
    d.alignment = Text::Align::MiddleCenter;
    d.object = n.object;
    d.sortingOrder = n.canvas->sortingOrder;
    draw_.push_back(d);
}

void UiSystem::drawFeedback() {
    // The control under the mouse, on a menu.
    if (Input::device() == InputDevice::KeyboardMouse && !open_) {
        // Found again only when the pointer moved or the widgets did.
        const Vec2 at = Input::mousePosition();
        if (hover_.walk != walks_ || hover_.at != at) {
            hover_ = Hover{walks_, at, false, {}};
            const Selectable* hovered = receiverOf(topNode(at)).selectable;
            if (hovered && reachable(*hovered)) {
                hover_.lit = true;
                hover_.rect = ui::PlacementOf(hovered->gameObject()).screen;
            }
        }
        if (hover_.lit) {
            ui::DrawItem d;
            d.rect = hover_.rect;
            d.color = kHoverColor;
            d.alpha = kHoverColor.a;
            draw_.push_back(d);
        }
    }
    if (focusShown_ && focused_ && reachable(*focused_)) {
        const Rect r = ui::PlacementOf(focused_->gameObject()).screen;
        frame(r, kFocusColor, std::max(2.f, r.height * 0.06f), 0);
    }
}

}  // namespace pf
