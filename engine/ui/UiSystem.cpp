#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/WidgetReadings.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/registry.h"

namespace pf {

namespace {

// The option list of a drop-down: a dark panel per option, the chosen one lighter.
// Opaque, so the rows beneath never show through the options.
constexpr Color kOptionColor{0.12f, 0.12f, 0.14f, 1};
constexpr Color kChosenOptionColor{0.3f, 0.3f, 0.36f, 1};
constexpr Color kFocusedOptionColor{0.45f, 0.38f, 0.26f, 1};
constexpr Color kOptionTextColor{1, 1, 1, 1};

bool insideCanvas(const GameObject& o) { return ui::CanvasOf(o) != nullptr; }

// Canvas groups from the object up: visible and interactable all the way.
bool groupsAllow(const GameObject& o) {
    bool ok = true;
    ui::ForGroupsAbove(o, [&](const CanvasGroup& g) { ok = ok && g.interactable && g.alpha > 0; });
    return ok;
}

// Nested groups multiply: 0.5 inside 0.5 gives 0.25. The option list needs this because it has no
// node to take its alpha from.
float groupAlphaOf(const GameObject& o) {
    float a = 1;
    ui::ForGroupsAbove(o, [&](const CanvasGroup& g) { a *= Clamp(g.alpha, 0, 1); });
    return a;
}

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

UiSystem* UiSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<UiSystem>() : nullptr;
}

void UiSystem::addCanvas(Canvas* c) {
    readingsHold_ = false;
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::removeCanvas(Canvas* c) {
    readingsHold_ = false;
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

void UiSystem::dropdownExpanded(Dropdown* d, bool open) {
    if (open) {
        // open_ names the new drop-down before the old one is collapsed. If collapsing reports
        // back here with open false, open_ no longer matches the old one and the new list stays
        // open.
        Dropdown* before = open_;
        open_ = d;
        if (before && before != d) before->setExpanded(false);
    } else if (open_ == d) {
        open_ = nullptr;
    }
}

void UiSystem::closeOpen() {
    // open_ is emptied before setExpanded, so code that runs during the collapse already finds no
    // list open.
    Dropdown* d = open_;
    open_ = nullptr;
    if (d && d->alive()) d->setExpanded(false);
}

// ---- the widget tree of this frame ----

namespace {

// The on-screen stick is a touch control. On a desktop without touch the game still shows and
// hides it as it would on a phone, but it is neither drawn nor taken hold of.
bool touchControlsOff() {
    // Without an engine this is false, so the touch controls stay.
    Engine* e = Engine::currentOrNull();
    return e && !e->mobile;
}

}  // namespace

uint16_t UiSystem::workOutRole(const Component& c) {
    int r = kKnown;
    if (dynamic_cast<const RectTransform*>(&c)) r |= kRect;
    if (dynamic_cast<const CanvasGroup*>(&c)) r |= kGroup;
    if (dynamic_cast<const Graphic*>(&c)) r |= kGraphic;
    if (dynamic_cast<const Text*>(&c)) r |= kText;
    if (dynamic_cast<const Image*>(&c)) r |= kImage;
    if (dynamic_cast<const Canvas*>(&c)) r |= kCanvas;
    if (dynamic_cast<const ui::PointerTarget*>(&c)) r |= kPointerTarget;
    if (dynamic_cast<const Joystick*>(&c)) r |= kTouchOnly;
    if (dynamic_cast<const Toggle*>(&c)) r |= kToggle;
    if (dynamic_cast<const VerticalLayoutGroup*>(&c)) r |= kLayout;
    if (dynamic_cast<const ContentSizeFitter*>(&c)) r |= kFitter;
    if (dynamic_cast<const Selectable*>(&c)) r |= kSelectable;
    return static_cast<uint16_t>(r);
}

uint16_t UiSystem::roleOf(const Component& c) const {
    const ClassInfo* info = c.classInfo();
    if (!info || info->index < 0) return workOutRole(c);
    auto i = size_t(info->index);
    if (i >= roles_.size()) roles_.resize(i + 1, 0);  // a class first seen after the load
    if (!roles_[i]) roles_[i] = workOutRole(c);
    return roles_[i];
}

bool UiSystem::canvasAbove(const GameObject& o) const {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (comp->alive() && (roleOf(*comp) & kCanvas)) return true;
    return false;
}

bool UiSystem::isTouchOnly(const GameObject& o) const {
    for (auto& comp : o.components())
        if (comp->alive() && (roleOf(*comp) & kTouchOnly)) return true;
    return false;
}

void UiSystem::read(const Component& c, uint16_t role) {
    if (role == kKnown) return;  // nothing the walk looks at
    readings_.component(c);
    if (role & kRect) readings_.rect(static_cast<const RectTransform&>(c));
    if (role & kGroup) readings_.group(static_cast<const CanvasGroup&>(c));
    if (role & kGraphic) readings_.graphic(static_cast<const Graphic&>(c));
    if (role & kText) readings_.text(static_cast<const Text&>(c));
    if (role & kImage) readings_.image(static_cast<const Image&>(c));
    if (role & kCanvas) readings_.canvas(static_cast<const Canvas&>(c));
    if (role & kLayout) readings_.layout(static_cast<const VerticalLayoutGroup&>(c));
    if (role & kFitter) readings_.fitter(static_cast<const ContentSizeFitter&>(c));
    if (role & kToggle) readings_.toggle(static_cast<const Toggle&>(c));
    if (role & kSelectable) readings_.selectable(static_cast<const Selectable&>(c));
}

void UiSystem::readObject(const GameObject& o) {
    readings_.object(o);
    for (auto& comp : o.components())
        if (comp->alive()) read(*comp, roleOf(*comp));
}

void UiSystem::readSubtree(const GameObject& o) {
    readObject(o);
    for (const Transform* t : o.transform().children())
        if (t->gameObject().alive()) readSubtree(t->gameObject());
}

UiSystem::Surroundings UiSystem::surroundings() const {
    Surroundings s;
    if (const Engine* e = Engine::currentOrNull()) {
        s.width = e->screenWidth;
        s.height = e->screenHeight;
    }
    s.hideTouchOnly = touchControlsOff();
    s.font = font_;
    s.language = LanguageTables();
    return s;
}

void UiSystem::walk() {
    walked_ = true;
    if (readingsHold_ && surroundings() == walkedIn_ && readings_.same()) return;
    walkAnew();
}

void UiSystem::walkAnew() {
    ++walks_;
    nodes_.clear();
    sorted_.clear();
    readings_.clear();
    walkedIn_ = surroundings();
    hideTouchOnly_ = walkedIn_.hideTouchOnly;
    for (Canvas* c : canvases_) {
        if (!c->alive()) continue;  // a dead canvas stays dead
        // Whether it is shown and whether it is nested come from the objects it hangs from.
        for (const Transform* t = &c->gameObject().transform(); t; t = t->parent())
            readObject(t->gameObject());
        if (!c->enabled || !c->gameObject().activeInHierarchy()) continue;
        if (canvasAbove(c->gameObject())) continue;  // drawn in its parent canvas's order
        auto at = std::upper_bound(sorted_.begin(), sorted_.end(), c, [](Canvas* a, Canvas* b) {
            return a->sortingOrder < b->sortingOrder;
        });
        sorted_.insert(at, c);
    }
    for (Canvas* c : sorted_) {
        GameObject& o = c->gameObject();
        Node root;
        root.object = &o;
        root.canvas = c;
        root.nearest = c;
        root.place = ui::CanvasPlacement(c->scaleFactor());
        for (const Transform* t = &o.transform(); t; t = t->parent())
            for (auto& comp : t->gameObject().components())
                if (comp->alive() && (roleOf(*comp) & kGroup)) {
                    auto* g = static_cast<const CanvasGroup*>(comp.get());
                    root.groupAlpha *= Clamp(g->alpha, 0, 1);
                    root.interactable = root.interactable && g->interactable;
                    root.blocksRaycasts = root.blocksRaycasts && g->blocksRaycasts;
                }
        const VerticalLayoutGroup* layout = nullptr;
        for (auto& comp : o.components()) {
            if (!comp->alive()) continue;
            uint16_t role = roleOf(*comp);
            if (role & kGraphic) {
                auto* g = static_cast<const Graphic*>(comp.get());
                root.takesHits = root.takesHits || (g->enabled && g->raycastTarget);
            }
            if (role & kPointerTarget) root.takesHits = true;
            if ((role & kLayout) && !layout &&
                static_cast<const VerticalLayoutGroup*>(comp.get())->enabled)
                layout = static_cast<const VerticalLayoutGroup*>(comp.get());
        }
        nodes_.push_back(root);
        walkChildren(o, c, c, root.place, root.groupAlpha, root.interactable, root.blocksRaycasts,
                     layout);
    }
    readingsHold_ = true;
}

void UiSystem::walkChildren(GameObject& object, Canvas* canvas, const Canvas* nearest,
                            const ui::Placement& parent, float alpha, bool interactable,
                            bool blocks, const VerticalLayoutGroup* layout) {
    const auto& children = object.transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& g = children[i]->gameObject();
        if (!g.alive()) continue;
        if (!g.activeSelf()) {
            readings_.off(g, i);
            continue;
        }
        if (hideTouchOnly_ && isTouchOnly(g)) {
            readSubtree(g);  // not drawn, but a layout above may still make room for it
            continue;
        }
        readings_.object(g, i);
        Node n;
        n.object = &g;
        n.canvas = canvas;
        n.groupAlpha = alpha;
        n.interactable = interactable;
        n.blocksRaycasts = blocks;
        const RectTransform* rt = nullptr;
        const Canvas* nested = nullptr;
        const VerticalLayoutGroup* ownLayout = nullptr;
        const ContentSizeFitter* fit = nullptr;
        for (auto& comp : g.components()) {
            if (!comp->alive()) continue;
            const Component* c = comp.get();
            uint16_t role = roleOf(*c);
            read(*c, role);
            if ((role & kLayout) && !ownLayout &&
                static_cast<const VerticalLayoutGroup*>(c)->enabled)
                ownLayout = static_cast<const VerticalLayoutGroup*>(c);
            if ((role & kFitter) && !fit && static_cast<const ContentSizeFitter*>(c)->enabled)
                fit = static_cast<const ContentSizeFitter*>(c);
            if (role & kRect) {
                if (!rt) rt = static_cast<const RectTransform*>(c);
            } else if (role & kGroup) {
                auto* cg = static_cast<const CanvasGroup*>(c);
                n.groupAlpha *= Clamp(cg->alpha, 0, 1);
                n.interactable = n.interactable && cg->interactable;
                n.blocksRaycasts = n.blocksRaycasts && cg->blocksRaycasts;
            } else if (role & kGraphic) {
                auto* gr = static_cast<const Graphic*>(c);
                n.takesHits = n.takesHits || (gr->enabled && gr->raycastTarget);
            } else if (role & kCanvas) {
                nested = static_cast<const Canvas*>(c);
            }
            if (role & kPointerTarget) n.takesHits = true;
        }
        if (nested && !nested->enabled) continue;
        n.nearest = nested ? nested : nearest;
        if (nested)
            n.place = ui::CanvasPlacement(nested->scaleFactor());
        else if (rt)
            n.place = ui::Place(*rt, Vec2(g.transform().localScale()), parent, layout, fit);
        else
            n.place = parent;
        nodes_.push_back(n);
        ui::Placement place = n.place;
        walkChildren(g, canvas, n.nearest, place, n.groupAlpha, n.interactable, n.blocksRaycasts,
                     ownLayout);
    }
}

// Searches from the last drawn node back, so the first match is the topmost. interactable is not
// tested: a greyed-out panel still covers what lies behind it. The result lasts until the next
// walk().
const UiSystem::Node* UiSystem::topNode(const Vec2& p) const {
    for (size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        if (!n.takesHits || !n.blocksRaycasts || n.groupAlpha <= 0) continue;
        if (n.place.screen.Contains(p)) return &n;
    }
    return nullptr;
}

// The widget a hit acts on: the first control on the hit object or above it, inside its
// canvas. A control that cannot be clicked now swallows the hit.
UiSystem::Receiver UiSystem::receiverOf(const Node* node) const {
    Receiver r;
    if (!node) return r;
    for (Transform* t = &node->object->transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        for (auto& comp : o.components()) {
            if (!comp->alive()) continue;
            const uint16_t role = roleOf(*comp);
            if (role & kPointerTarget) {
                r.target = dynamic_cast<ui::PointerTarget*>(comp.get());
                r.owner = comp.get();
            } else if (role & kSelectable) {
                r.selectable = static_cast<Selectable*>(comp.get());
                r.owner = r.selectable;
            } else {
                continue;
            }
            r.object = &o;
            return usable(r) ? r : Receiver{};
        }
        if (&o == &node->canvas->gameObject()) break;
    }
    return r;
}

// A selectable answers for itself through canBeClicked. A PointerTarget has no such question, nor
// an alive(), so its owner component stands in for it and the activity and groups are checked
// here.
bool UiSystem::usable(const Receiver& r) const {
    if (!r.owner || !r.owner->alive()) return false;
    if (r.selectable) return r.selectable->canBeClicked();
    return r.owner->gameObject().activeInHierarchy() && groupsAllow(r.owner->gameObject());
}

// Returns the control's object, not the graphic that was hit. A plain panel with no control on or
// above it gives null here, although blocksAt says true.
GameObject* UiSystem::hitTest(const Vec2& screen) {
    walk();
    if (open_ && optionAt(screen) >= 0) return &open_->gameObject();
    return receiverOf(topNode(screen)).object;
}

bool UiSystem::blocksAt(const Vec2& screen) {
    walk();
    return (open_ && optionAt(screen) >= 0) || topNode(screen) != nullptr;
}

// ---- the open drop-down's options ----

Rect UiSystem::optionRect(int i) const {
    // Options keep their top-to-bottom order on either side. With a drop-down at y 200, height 40
    // and three options, they sit at 160, 120 and 80. At y 100 the list would reach -20, so on a
    // screen at least 260 high it goes above, at 220, 180 and 140. Where neither side has room it
    // goes below.
    if (!open_) return {};
    Rect r = ui::PlacementOf(open_->gameObject()).screen;
    float n = float(open_->options.size());
    // Below the drop-down, or above it when the screen ends first.
    bool below =
        r.y - n * r.height >= 0 || r.y + r.height * (n + 1) > float(Engine::current().screenHeight);
    if (below) return {r.x, r.y - float(i + 1) * r.height, r.width, r.height};
    return {r.x, r.y + r.height * float(open_->options.size() - size_t(i)), r.width, r.height};
}

int UiSystem::optionAt(const Vec2& p) const {
    if (!open_) return -1;
    for (size_t i = 0; i < open_->options.size(); ++i)
        if (optionRect(int(i)).Contains(p)) return int(i);
    return -1;
}

// ---- pointer and touches ----

void UiSystem::act(Selectable& s) {
    // A slider matches none of these and is left alone; its value comes from slide().
    if (auto* b = dynamic_cast<Button*>(&s))
        b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(&s))
        t->Click();
    else if (auto* d = dynamic_cast<Dropdown*>(&s))
        d->Click();
}

void UiSystem::slide(Slider& s, const Vec2& at) {
    Rect r = ui::PlacementOf(s.gameObject()).screen;
    // A slider from x 100, 200 wide, pressed at x 150 gives t = 0.25, so a range of 0 to 10 is set
    // to 2.5. Positions past the ends clamp, and a zero width gives minValue instead of a division
    // by zero.
    float t = r.width > 0 ? Clamp((at.x - r.x) / r.width, 0, 1) : 0;
    s.setValue(s.minValue + (s.maxValue - s.minValue) * t);
}

void UiSystem::press(Press& p, int finger, Vec2 at) {
    p = Press{};
    p.active = true;
    p.finger = finger;
    p.last = at;
    if (open_) {
        // An open option list takes the press; anywhere else it closes and eats the press.
        p.onWidget = true;
        // The option is only remembered here and chosen in release(). A press beside the list
        // leaves option at -1 and the receiver empty, so its release does nothing.
        p.option = optionAt(at);
        if (p.option < 0) closeOpen();
        return;
    }
    const Node* n = topNode(at);
    // True for any node that takes hits, even a plain panel with no control, so the press still
    // counts as being on the UI.
    p.onWidget = n != nullptr;
    p.receiver = receiverOf(n);
    Receiver& r = p.receiver;
    if (r.target) {
        r.target->pointerDown(at);
        // The control keeps this finger: it stops being the pointer the view turns with.
        if (finger >= 0)
            if (InputSystem* in = InputSystem::current()) in->holdFinger(finger);
    } else if (auto* s = dynamic_cast<Slider*>(r.selectable))
        slide(*s, at);
}

void UiSystem::drag(Press& p, const Vec2& at) {
    p.last = at;
    Receiver& r = p.receiver;
    if (r.target) {
        // Asked again on each drag, since the widget may have been hidden or destroyed since the
        // press.
        if (usable(r)) {
            r.target->pointerDrag(at);
        } else {
            // Hidden or switched off mid-drag: it is let go of.
            Receiver gone = r;
            // The receiver is emptied before pointerUp, so the later release of this finger cannot
            // send a second one.
            r = Receiver{};
            if (gone.owner->alive()) gone.target->pointerUp(at);
        }
    } else if (auto* s = dynamic_cast<Slider*>(r.selectable)) {
        // A slider that cannot be used just ignores the movement and follows again if it becomes
        // usable under the same press.
        if (usable(r)) slide(*s, at);
    }
}

void UiSystem::release(Press& p, Vec2 at) {  // `at` by value: it may be p.last
    // The slot is copied and emptied before any control is called, so code run by a click already
    // finds this press over.
    Press was = p;
    p = Press{};
    if (was.option >= 0) {
        // Kept in d because closeOpen() empties open_ before the value is set.
        Dropdown* d = open_;
        // The finger must lift on the option it pressed; sliding off to another one chooses
        // nothing and leaves the list open.
        if (d && optionAt(at) == was.option) {
            closeOpen();
            d->setValue(was.option);
        }
        return;
    }
    const Receiver& r = was.receiver;
    if (r.target) {
        if (r.owner->alive()) r.target->pointerUp(at);
        return;
    }
    // A slider took its value during press and drag, so its release is no click. For the others,
    // receiverOf below tests usability again: a button disabled while held is not clicked.
    if (!r.selectable || !r.selectable->alive() || dynamic_cast<Slider*>(r.selectable)) return;
    // A click is a press and a release on the same control.
    if (receiverOf(topNode(at)).selectable == r.selectable) act(*r.selectable);
}

// Let go without a click (the pointer gave way to fingers).
void UiSystem::cancel(Press& p) {
    // A PointerTarget is told of the end at its last known position; a selectable hears nothing.
    Receiver r = p.receiver;
    Vec2 at = p.last;
    p = Press{};
    if (r.target && r.owner->alive()) r.target->pointerUp(at);
}

void UiSystem::processPointer() {
    int count = Input::touchCount();
    // Keeps the finger branch running when the touch count drops to 0 while a press is still
    // active, so the loop at its end can release it.
    bool following = false;
    for (const Press& f : fingers_) following = following || f.active;
    if (count > 0 || following) {
        // A touch screen reports its first finger as the pointer too: fingers only, then.
        if (mouse_.active) cancel(mouse_);
        // Marks the slots handled this frame. It stops a slot freed by a lifted finger from being
        // reused at once, and shows which followed fingers have vanished.
        std::array<bool, kMaxFingers> seen{};
        for (int i = 0; i < count; ++i) {
            Touch t = Input::GetTouch(i);
            // kMaxFingers stands for "no slot found".
            size_t slot = kMaxFingers;
            for (size_t k = 0; k < kMaxFingers; ++k)
                if (fingers_[k].active && fingers_[k].finger == t.fingerId) slot = k;
            if (slot == kMaxFingers) {
                // A finger we have not followed yet; one that is already lifting is too late.
                for (size_t k = 0; k < kMaxFingers && slot == kMaxFingers; ++k)
                    if (!fingers_[k].active && !seen[k]) slot = k;
                // With the slots full, an extra finger is ignored this frame; it is tried again
                // while it stays down.
                if (slot == kMaxFingers) continue;
                press(fingers_[slot], t.fingerId, t.position);
                seen[slot] = true;
                // A tap so short that it is first seen as Ended gets its press and its release
                // together, so it still clicks.
                if (t.phase == Touch::Phase::Ended) release(fingers_[slot], t.position);
                continue;
            }
            seen[slot] = true;
            if (t.phase == Touch::Phase::Ended)
                release(fingers_[slot], t.position);
            else
                drag(fingers_[slot], t.position);
        }
        // A finger that disappeared without an Ended phase is released where it was last seen.
        for (size_t k = 0; k < kMaxFingers; ++k)
            if (fingers_[k].active && !seen[k]) release(fingers_[k], fingers_[k].last);
    } else {
        Vec2 at = Input::mousePosition();
        if (Input::GetMouseButtonDown(0))
            press(mouse_, -1, at);
        else if (mouse_.active && Input::GetMouseButton(0))
            drag(mouse_, at);
        // Also releases when the button is simply no longer held, so a missed button-up cannot
        // leave the press stuck. A press and release within one frame pass through both steps and
        // count as a click.
        if (mouse_.active && (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)))
            release(mouse_, at);
    }
    // A press that began on a widget keeps this true after the pointer has left it, until the
    // release. So a joystick drag that wanders off the stick still counts as UI.
    pointerOverWidget_ = mouse_.onWidget || topNode(Input::mousePosition()) != nullptr ||
                         (open_ && optionAt(Input::mousePosition()) >= 0);
    for (const Press& f : fingers_) pointerOverWidget_ = pointerOverWidget_ || f.onWidget;
}

bool UiSystem::click(GameObject* widget) {
    Selectable* s = nullptr;
    // Finds the nearest living selectable on the widget or above it, so a button's label may be
    // passed in as well.
    for (Transform* t = widget ? &widget->transform() : nullptr; t && !s; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c->alive())
                if ((s = dynamic_cast<Selectable*>(c.get()))) break;
    // A slider is refused because a click carries no position to set its value from.
    if (!s || !s->canBeClicked() || dynamic_cast<Slider*>(s)) return false;
    // A selectable outside a canvas has no place on the screen that could be covered, so it is
    // worked directly.
    if (insideCanvas(s->gameObject())) {
        // As a tap on its centre: whatever lies on top of it would take the tap instead.
        Rect r = ui::PlacementOf(s->gameObject()).screen;
        walk();
        if (receiverOf(topNode({r.x + r.width / 2, r.y + r.height / 2})).selectable != s)
            return false;
    }
    act(*s);
    return true;
}

// ---- labels and the draw list ----

void UiSystem::label(const Rect& rect, std::string_view text, int fontSize, Color color,
                     Text::Align align, bool wrap) {
    if (labelCount_ == labels_.size()) labels_.emplace_back();
    Label& l = labels_[labelCount_++];
    l.rect = rect;
    l.text.assign(text.data(), text.size());
    l.fontSize = fontSize;
    l.color = color;
    l.align = align;
    l.wrap = wrap;
}

const std::vector<ui::DrawItem>& UiSystem::buildDrawList() {
    walk();
    fillDrawList();
    return draw_;
}

void UiSystem::fillDrawList() {
    if (drawnWalk_ == walks_) {
        // The same nodes as the last list: its widgets stand, what follows them is drawn anew.
        draw_.resize(widgetItems_);
    } else {
        drawWidgets();
        drawnWalk_ = walks_;
        widgetItems_ = draw_.size();
    }
    drawFeedback();
    drawOptionsAndLabels();
}

void UiSystem::drawWidgets() {
    draw_.clear();
    for (const Node& n : nodes_) {
        if (n.groupAlpha <= 0) continue;
        const Toggle* toggle = nullptr;
        for (auto& comp : n.object->components()) {
            if (!comp->alive()) continue;
            uint16_t role = roleOf(*comp);
            if (role & kToggle) toggle = static_cast<const Toggle*>(comp.get());
            if (!(role & kGraphic)) continue;
            auto* g = static_cast<const Graphic*>(comp.get());
            if (!g->enabled) continue;
            float a = Clamp(g->color.a, 0, 1) * n.groupAlpha;
            if (a <= 0) continue;
            ui::DrawItem d;
            d.rect = n.place.screen;
            d.color = withAlpha(g->color, a);
            d.alpha = a;
            d.object = n.object;
            d.sortingOrder = n.canvas->sortingOrder;
            if (role & kText) {
                auto* text = static_cast<const Text*>(g);
                if (text->text.empty()) continue;
                d.kind = ui::DrawItem::Kind::Text;
                d.text = ShownWords(*text);
                d.fontSize = ui::TextPixels(*text, n.place.frame.scale.y, n.nearest);
                d.alignment = text->alignment;
                d.wrap = text->wrap;
            } else if (role & kImage) {
                auto* image = static_cast<const Image*>(g);
                d.texture = image->texture;
                d.fillAmount = Clamp(image->fillAmount, 0, 1);
                d.shape = image->shape;
                d.thickness = std::max(1.f, image->thickness * n.place.frame.scale.y);
            }
            draw_.push_back(d);
        }
        if (toggle) offWords(n, *toggle);
    }
}

void UiSystem::drawOptionsAndLabels() {
    if (open_) {
        float alpha = groupAlphaOf(open_->gameObject());
        float scale = ui::PlacementOf(open_->gameObject()).frame.scale.y;
        for (size_t i = 0; i < open_->options.size(); ++i) {
            ui::DrawItem panel;
            panel.rect = optionRect(int(i));
            Color c = int(i) == optionFocus_ && focusShown_ ? kFocusedOptionColor
                      : int(i) == open_->value()            ? kChosenOptionColor
                                                            : kOptionColor;
            panel.color = withAlpha(c, c.a * alpha);
            panel.alpha = panel.color.a;
            draw_.push_back(panel);
            ui::DrawItem text = panel;
            text.kind = ui::DrawItem::Kind::Text;
            text.text = Language::Show(open_->options[i]);
            text.color = withAlpha(kOptionTextColor, alpha);
            text.alpha = alpha;
            text.alignment = Text::Align::MiddleCenter;
            text.fontSize = open_->captionText ? float(open_->captionText->fontSize) * scale
                                               : panel.rect.height * 0.5f;
            draw_.push_back(text);
        }
    }
    for (size_t i = 0; i < labelCount_; ++i) {
        const Label& l = labels_[i];
        if (l.text.empty() || l.color.a <= 0) continue;
        ui::DrawItem d;
        d.kind = ui::DrawItem::Kind::Text;
        d.rect = l.rect;
        d.color = l.color;
        d.alpha = l.color.a;
        d.text = l.text;
        d.fontSize = float(l.fontSize);
        d.alignment = l.align;
        d.wrap = l.wrap;
        d.sortingOrder = 1 << 30;  // above every canvas
        draw_.push_back(d);
    }
}

void UiSystem::earlyUpdate() {
    labelCount_ = 0;  // a label lasts one frame
    if (open_ &&
        (!open_->alive() || !open_->gameObject().activeInHierarchy() || !open_->canBeClicked()))
        closeOpen();
    InputSystem* in = InputSystem::current();
    const bool padPress = in && in->padWentDown(PadButton::South);
    // A press, a drag or a finger is judged against the tree as it is now; with none, the
    // hover test takes last frame's tree, as drawn, and the frame walks the widgets once.
    bool pressing = padPress || mouse_.active || Input::GetMouseButton(0) ||
                    Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) ||
                    Input::touchCount() > 0;
    for (const Press& f : fingers_) pressing = pressing || f.active;
    if (pressing || !walked_) walk();
    processPointer();
    const bool padToFocus = navigate(padPress);
    // A controller has no pointer: its A button works the widget at the centre of the screen,
    // where the crosshair is (the order menu's choice sits there).
    if (padPress && !padToFocus) {
        const Vec2 centre(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f);
        if (GameObject* w = hitTest(centre)) click(w);
    }
}

void UiSystem::endOfFrame() { buildDrawList(); }

// Room for every object of the scene as a widget from the start: a panel or label first shown
// halfway through a cutscene then grows nothing in the frame it appears.
void UiSystem::sceneLoaded(Scene& scene) {
    walked_ = false;
    readingsHold_ = false;
    // Every class of the scene worked out now, so that no frame's walk grows the table.
    for (GameObject* o : scene.objects())
        for (auto& c : o->components()) roleOf(*c);
    size_t objects = scene.objects().size();
    nodes_.reserve(objects);
    draw_.reserve(2 * objects + 8);  // and the hover, the focus frame and the off words
    sorted_.reserve(objects);
}

void UiSystem::sceneUnloading(Scene&) {
    walked_ = false;
    readingsHold_ = false;
    readings_.clear();
    drawnWalk_ = 0;
    widgetItems_ = 0;
    focused_ = nullptr;
    focusShown_ = false;
    optionFocus_ = -1;
    mouse_ = Press{};
    fingers_ = {};
    open_ = nullptr;
    pointerOverWidget_ = false;
    canvases_.clear();
    nodes_.clear();
    draw_.clear();
    labelCount_ = 0;
}

PF_REGISTER_SYSTEM(UiSystem, 50);

// ---- platform free functions ----

GameObject* UI::HitTest(const Vec2& screenPoint) {
    UiSystem* ui = UiSystem::current();
    return ui ? ui->hitTest(screenPoint) : nullptr;
}

// Answers from the last processPointer, whereas HitTest walks the widgets anew.
bool UI::IsPointerOverWidget() {
    UiSystem* ui = UiSystem::current();
    return ui && ui->pointerOverWidget();
}

bool UI::Click(GameObject* widget) {
    if (UiSystem* ui = UiSystem::current()) return ui->click(widget);
    // Without a UiSystem only the object's own selectable is tried: no climb to parents and no
    // test for covering widgets.
    Selectable* s = widget ? widget->GetComponent<Selectable>() : nullptr;
    if (!s || !s->canBeClicked()) return false;
    if (auto* b = dynamic_cast<Button*>(s))
        b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(s))
        t->Click();
    else if (auto* d = dynamic_cast<Dropdown*>(s))
        d->Click();
    else
        return false;
    return true;
}

void GUI::Label(const Rect& rect, std::string_view text, int fontSize, Color color) {
    Label(rect, text, fontSize, color, Text::Align::UpperLeft);
}

void GUI::Label(const Rect& rect, std::string_view text, int fontSize, Color color,
                Text::Align align, bool wrap) {
    if (UiSystem* ui = UiSystem::current()) ui->label(rect, text, fontSize, color, align, wrap);
}

float GUI::LabelHeight(std::string_view text, int fontSize, float width) {
    UiSystem* ui = UiSystem::current();
    const ui::FontMetrics& font = ui ? ui->fontMetrics() : ui::EstimatedFont();
    const float pixels = float(fontSize);
    // The painter breaks a wrapped label at no less than a pixel.
    return float(ui::Measure(text, pixels, std::max(1.f, width), font).lines) * pixels *
           ui::kLineSpacing;
}

}  // namespace pf
