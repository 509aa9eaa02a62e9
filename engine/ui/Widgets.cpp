// The widget classes of platform/ui.h: their rules (clamping, change events only on a change,
// what may be clicked) and their class tables.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EngineComponent.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace pf {

namespace {

// A base class's member as a member of the registered class (for ClassBuilder<T>::field).
template <class T, class B, class V>
V T::*as(V B::*m) {
    // Turns, for example, float Slider::* into float SliderImpl::*, so that the builder of the
    // registered class is given a member of its own class. The cast compiles only for related
    // classes.
    return static_cast<V T::*>(m);
}

// Shows the value by moving x anchors only. With a range of 0 to 20 and a value of 5, t is 0.25:
// the fill is anchored from 0 to 0.25 and both handle anchors sit at 0.25. The y anchors are left
// alone.
void showValue(Slider& s) {
    // normalizedValue is not clamped, and minValue or maxValue can be changed after the value was
    // stored, so t is limited here.
    float t = Clamp(s.normalizedValue(), 0, 1);
    if (s.fillRect)
        if (auto* r = s.fillRect->GetComponent<RectTransform>()) {
            r->anchorMin.x = 0;
            r->anchorMax.x = t;
        }
    if (s.handleRect)
        if (auto* r = s.handleRect->GetComponent<RectTransform>())
            r->anchorMin.x = r->anchorMax.x = t;
}

void showValue(Toggle& t) {
    if (!t.graphic) return;
    // Switches each Graphic found among these components, whether Image or Text. Children are not
    // visited.
    for (auto& c : t.graphic->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->enabled = t.isOn();
}

void showValue(Dropdown& d) {
    if (!d.captionText) return;
    int v = d.value();
    // The index can outlive the list: options may shrink after the value was stored, and an empty
    // list still has value 0. Both cases end in the else branch with a blank caption.
    if (v >= 0 && v < int(d.options.size())) {
        if (d.captionText->text != d.options[size_t(v)]) d.captionText->text = d.options[size_t(v)];
    } else {
        d.captionText->text.clear();
    }
}

class CanvasImpl : public Canvas, public EngineComponent {
    void onAttached() override {
        // The service keeps plain Canvas pointers, so every add on attach needs the matching
        // remove on detach. Without services there is no UiSystem, and both hooks do nothing.
        if (UiSystem* ui = UiSystem::current()) ui->addCanvas(this);
    }
    void onDetached() override {
        if (UiSystem* ui = UiSystem::current()) ui->removeCanvas(this);
    }
};

// Scene values may come in any order; clamp and show them once all are set.
class SliderImpl : public Slider, public EngineComponent {
    void onAttached() override {
        // The class table writes value_ directly, past setValue. A scene with maxValue 100 and
        // value 150 is brought to 100 here, and no change event fires for it.
        setValueWithoutNotify(value());
        showValue(*this);
    }
};

class ToggleImpl : public Toggle, public EngineComponent {
    void onAttached() override { showValue(*this); }
};

class DropdownImpl : public Dropdown, public EngineComponent {
    void onAttached() override {
        setValueWithoutNotify(value());
        showValue(*this);
    }
    // A list must not stay open once its drop-down is inactive or detached. setExpanded passes the
    // closing on to the UiSystem, and does so once even if both hooks run.
    void onActivation(bool active) override {
        if (!active) setExpanded(false);
    }
    void onDetached() override { setExpanded(false); }
};

}  // namespace

// ---- platform methods ----

float Canvas::scaleFactor() const {
    // Worked out on each call from the current screen size, so a resized window counts from the
    // next call on.
    const Engine& e = Engine::current();
    return ui::ScaleFactor(referenceResolution, matchWidthOrHeight, e.screenWidth, e.screenHeight);
}

Rect RectTransform::screenRect() const { return ui::PlacementOf(gameObject()).screen; }

// Multiplies the colour's own alpha by that of each group above: 0.8 under two groups at 0.5 gives
// 0.2. A group alpha of 2 counts as 1, while color.a itself is not clamped.
float Graphic::effectiveAlpha() const {
    float a = color.a;
    ui::ForGroupsAbove(gameObject(), [&](const CanvasGroup& g) { a *= Clamp(g.alpha, 0, 1); });
    return a;
}

bool Selectable::canBeClicked() const {
    // alive() is tested first, so the object is not asked about its activity once the component is
    // dead.
    if (!alive() || !enabled || !interactable || !gameObject().activeInHierarchy()) return false;
    bool ok = true;
    // ok can only go from true to false, so one non-interactable or fully transparent group is
    // enough to refuse the click.
    ui::ForGroupsAbove(gameObject(),
                       [&](const CanvasGroup& g) { ok = ok && g.interactable && g.alpha > 0; });
    // Starts at the widget's own transform and checks the canvases up to the root, so a disabled
    // outer canvas also stops widgets of a nested one. A widget without any canvas passes.
    for (const Transform* t = &transform(); t && ok; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) ok = c->enabled;
    return ok;
}

void Button::Click() {
    if (canBeClicked()) onClick.Invoke();
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, the value 2.5 gives -7.5
    // / -10 = 0.75.
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

namespace {
float sliderClamp(const Slider& s, float v) {
    // Sorting the ends lets a slider run from a high minValue to a low maxValue.
    float lo = std::min(s.minValue, s.maxValue), hi = std::max(s.minValue, s.maxValue);
    v = Clamp(v, lo, hi);
    if (s.wholeNumbers) {
        // Rounding can step outside the range again, hence the two corrections. With the range 0
        // to 2.6, 2.6 rounds to 3 and falls back to 2; with 0.4 to 5, 0.4 rounds to 0 and rises to
        // 1.
        v = std::round(v);
        if (v > hi) v = std::floor(hi);
        if (v < lo) v = std::ceil(lo);
    }
    return v;
}
}  // namespace

void Slider::setValue(float v) {
    // NaN equals nothing, not even itself, so once stored it would defeat the equality test that
    // holds back change events.
    if (std::isnan(v)) return;
    v = sliderClamp(*this, v);
    // Compared after clamping: with a maximum of 10, setting 12 and then 15 stores 10 both times
    // and fires at most one event.
    if (v == value_) return;
    value_ = v;
    showValue(*this);
    // Comes last, so handlers read the new value and see it shown. A handler that sets the same
    // value again returns at the equality test instead of recursing.
    onValueChanged.Invoke();
}

void Slider::setValueWithoutNotify(float v) {
    if (std::isnan(v)) return;
    // No equality test here: the widget is refreshed even when the number stays the same, which
    // the first display on attach relies on.
    value_ = sliderClamp(*this, v);
    showValue(*this);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    showValue(*this);
    onValueChanged.Invoke();
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showValue(*this);
}

namespace {
int dropdownClamp(const Dropdown& d, int v) {
    // The empty list is handled apart because std::clamp with an upper bound of -1 below 0 is
    // undefined. With three options, 7 becomes 2 and -1 becomes 0.
    return d.options.empty() ? 0 : std::clamp(v, 0, int(d.options.size()) - 1);
}
}  // namespace

void Dropdown::setValue(int v) {
    v = dropdownClamp(*this, v);
    if (v == value_) return;
    value_ = v;
    showValue(*this);
    onValueChanged.Invoke();
}

void Dropdown::setValueWithoutNotify(int v) {
    // Also refreshes the caption when the index stays the same, so it can be used after the option
    // texts were edited.
    value_ = dropdownClamp(*this, v);
    showValue(*this);
}

void Dropdown::Click() {
    if (canBeClicked()) setExpanded(!expanded_);
}

void Dropdown::setExpanded(bool open) {
    // A request to open an empty list counts as a request to close, so expanded_ is not set
    // without options.
    open = open && !options.empty();
    if (open == expanded_) return;
    // Set before the service is told, so a call back with the same state returns at the test
    // above.
    expanded_ = open;
    if (UiSystem* ui = UiSystem::current()) ui->dropdownExpanded(this, open);
}

// ---- class tables ----

struct UiFields {
    // The tables get the stored values from here. Writing through these pointers skips the
    // setters, so nothing is clamped, shown or announced until the widget is attached.
    static float Slider::*sliderValue() { return &Slider::value_; }
    static bool Toggle::*toggleValue() { return &Toggle::isOn_; }
    static int Dropdown::*dropdownValue() { return &Dropdown::value_; }
};

namespace {
template <class T>
void graphicFields(ClassBuilder<T>& c) {
    c.field(PF_MEMBER(Graphic::color));
    c.field(PF_MEMBER(Graphic::raycastTarget));
    c.field(PF_MEMBER(Graphic::enabled));
}

template <class T>
void selectableFields(ClassBuilder<T>& c) {
    c.field(PF_MEMBER(Selectable::interactable));
    c.field(PF_MEMBER(Selectable::enabled));
}
}  // namespace

PF_REGISTER_AS(CanvasImpl, "Canvas", [](ClassBuilder<CanvasImpl>& c) {
    c.implements<Canvas>().single();
    c.field(PF_MEMBER(Canvas::referenceResolution));
    c.field(PF_MEMBER(Canvas::matchWidthOrHeight)).range(0, 1);
    c.field(PF_MEMBER(Canvas::sortingOrder));
    c.field(PF_MEMBER(Canvas::enabled));
    c.field(PF_MEMBER(Canvas::minFontPixels)).range(0, 200);
});

PF_REGISTER(RectTransform, [](ClassBuilder<RectTransform>& c) {
    c.single();
    c.field(PF_MEMBER(RectTransform::anchorMin));
    c.field(PF_MEMBER(RectTransform::anchorMax));
    c.field(PF_MEMBER(RectTransform::anchoredPosition));
    c.field(PF_MEMBER(RectTransform::sizeDelta));
    c.field(PF_MEMBER(RectTransform::pivot));
    c.field(PF_MEMBER(RectTransform::shrinkToFit));
    c.field(PF_MEMBER(RectTransform::fitMargin)).range(0, 10000);
});

PF_REGISTER(Image, [](ClassBuilder<Image>& c) {
    graphicFields(c);
    c.field(PF_MEMBER(Image::texture));
    c.field(PF_MEMBER(Image::fillAmount)).range(0, 1);
    c.field(PF_MEMBER(Image::shape)).enumNames({"Rectangle", "Ellipse", "Ring"});
    c.field(PF_MEMBER(Image::thickness)).range(0, 1000);
});

PF_REGISTER(Text, [](ClassBuilder<Text>& c) {
    graphicFields(c);
    c.field(PF_MEMBER(Text::text));
    c.field(PF_MEMBER(Text::fontSize)).range(1, 1000);
    c.field(PF_MEMBER(Text::alignment))
        .enumNames({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    c.field(PF_MEMBER(Text::wrap));
});

PF_REGISTER(Button, [](ClassBuilder<Button>& c) {
    selectableFields(c);
    c.field(PF_MEMBER(Button::onClick));
    c.step(PF_MEMBER(Button::Click));
});

PF_REGISTER_AS(SliderImpl, "Slider", [](ClassBuilder<SliderImpl>& c) {
    c.implements<Slider>();
    selectableFields(c);
    c.field(PF_MEMBER(Slider::minValue));
    c.field(PF_MEMBER(Slider::maxValue));
    c.field(PF_MEMBER(Slider::wholeNumbers));
    c.field("value", as<SliderImpl>(UiFields::sliderValue()));
    c.field(PF_MEMBER(Slider::onValueChanged));
    c.field(PF_MEMBER(Slider::fillRect)).optional();
    c.field(PF_MEMBER(Slider::handleRect)).optional();
});

PF_REGISTER_AS(ToggleImpl, "Toggle", [](ClassBuilder<ToggleImpl>& c) {
    c.implements<Toggle>();
    selectableFields(c);
    c.field("isOn", as<ToggleImpl>(UiFields::toggleValue()));
    c.field(PF_MEMBER(Toggle::onValueChanged));
    c.field(PF_MEMBER(Toggle::graphic)).optional();
    c.field(PF_MEMBER(Toggle::offLabel));
    c.step(PF_MEMBER(Toggle::Click));
});

PF_REGISTER_AS(DropdownImpl, "Dropdown", [](ClassBuilder<DropdownImpl>& c) {
    c.implements<Dropdown>();
    selectableFields(c);
    c.field(PF_MEMBER(Dropdown::options));
    c.field("value", as<DropdownImpl>(UiFields::dropdownValue()));
    c.field(PF_MEMBER(Dropdown::onValueChanged));
    c.field(PF_MEMBER(Dropdown::captionText)).optional();
});

PF_REGISTER(VerticalLayoutGroup, [](ClassBuilder<VerticalLayoutGroup>& c) {
    c.single();
    c.field(PF_MEMBER(VerticalLayoutGroup::padding));
    c.field(PF_MEMBER(VerticalLayoutGroup::spacing)).range(0, 10000);
    c.field(PF_MEMBER(VerticalLayoutGroup::enabled));
});

PF_REGISTER(ContentSizeFitter, [](ClassBuilder<ContentSizeFitter>& c) {
    c.single();
    c.field(PF_MEMBER(ContentSizeFitter::horizontalFit));
    c.field(PF_MEMBER(ContentSizeFitter::verticalFit));
    c.field(PF_MEMBER(ContentSizeFitter::enabled));
});

PF_REGISTER(CanvasGroup, [](ClassBuilder<CanvasGroup>& c) {
    c.single();
    c.field(PF_MEMBER(CanvasGroup::alpha)).range(0, 1);
    c.field(PF_MEMBER(CanvasGroup::interactable));
    c.field(PF_MEMBER(CanvasGroup::blocksRaycasts));
    c.field(PF_MEMBER(CanvasGroup::navigable));
});

}  // namespace pf
