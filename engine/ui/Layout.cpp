#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/UiSystem.h"

namespace pf::ui {

namespace {
// A negative scale yields a negative size. The edge moves before the sign flips: x 100 with width
// -30 becomes x 70 with width 30.
Rect normalised(Rect r) {
    if (r.width < 0) r.x += r.width, r.width = -r.width;
    if (r.height < 0) r.y += r.height, r.height = -r.height;
    return r;
}
}  // namespace

float ScaleFactor(const Vec2& ref, float match, int width, int height) {
    if (ref.x <= 0 || ref.y <= 0 || width <= 0 || height <= 0) return 1;
    // Blend in log space, so a screen twice as wide and half as tall as the reference keeps
    // scale 1 at match 0.5.
    float m = Clamp(match, 0, 1);
    // Reference 1920x1080 on a 3840x1080 screen gives logs 1 and 0, so match 0 returns 2, match 1
    // returns 1 and match 0.5 returns about 1.41.
    float logW = std::log2(float(width) / ref.x);
    float logH = std::log2(float(height) / ref.y);
    return std::exp2(logW + (logH - logW) * m);
}

Placement CanvasPlacement(float s) {
    const Engine& e = Engine::current();
    // Written as a negation so that NaN also falls back to 1; s is a divisor below.
    if (!(s > 0)) s = 1;
    Placement p;
    p.frame.scale = Vec2(s);
    p.local = {0, 0, float(e.screenWidth) / s, float(e.screenHeight) / s};
    p.screen = {0, 0, float(e.screenWidth), float(e.screenHeight)};
    return p;
}

namespace {

template <class T>
const T* live(const GameObject& o) {
    for (auto& c : o.components())
        if (c->alive())
            if (auto* t = dynamic_cast<const T*>(c.get()); t && t->enabled) return t;
    return nullptr;
}

// Unlike live(), this does not test `enabled`.
const RectTransform* rectOf(const GameObject& o) {
    for (auto& c : o.components())
        if (c->alive())
            if (auto* r = dynamic_cast<const RectTransform*>(c.get())) return r;
    return nullptr;
}

Vec2 scaleIn(const GameObject& child, const Vec2& scale) {
    return scale * Vec2(child.transform().localScale());
}

// A child's height in a stack: what it needs, or its own height when that is more.
float stackedHeight(const GameObject& child, const RectTransform& rt, float width,
                    const Vec2& scale) {
    return std::max(rt.sizeDelta.y, PreferredHeight(child, width, scaleIn(child, scale)));
}

// Calls f(child, its RectTransform) for each child that takes a place in a layout.
template <class F>
void forPlacedChildren(const GameObject& o, F&& f) {
    for (const Transform* t : o.transform().children()) {
        const GameObject& c = t->gameObject();
        // An inactive child takes no slot and leaves no gap. The rectangle passed on may be null,
        // so callbacks must check it.
        if (c.alive() && c.activeSelf()) f(c, rectOf(c));
    }
}

// The rectangle of `child` in its parent's stack, in the parent's units.
Rect stacked(const VerticalLayoutGroup& g, const GameObject& child, const Rect& parent,
             const Vec2& scale) {
    const float left = g.padding.x, right = g.padding.y, top = g.padding.z;
    const float width = parent.width - left - right;
    // y grows upwards, so the stack starts at the top inner edge and counts down. With height 100,
    // top padding 10, spacing 5 and two children of 20, the slots span 70 to 90 and 45 to 65.
    float y = parent.y + parent.height - top;
    // Stays the answer for a child that takes no slot, such as an inactive one: inner width, zero
    // height.
    Rect found{parent.x + left, y, width, 0};
    bool done = false;
    forPlacedChildren(g.gameObject(), [&](const GameObject& c, const RectTransform* rt) {
        if (done || !rt) return;
        float h = stackedHeight(c, *rt, width, scale);
        if (&c == &child) {
            found = {parent.x + left, y - h, width, h};
            done = true;
        }
        y -= h + g.spacing;
    });
    return found;
}

// The most a rectangle of `size` about `pivot` (its own 0..1 point `at`) may be scaled, no more
// than 1, so that it stays inside `parent` with `margin` to spare on each side.
float fitScale(const Rect& parent, float margin, const Vec2& size, const Vec2& pivot,
               const Vec2& at) {
    float s = 1;
    auto limit = [&s](float room, float extent) {
        if (extent > 0) s = std::min(s, room / extent);
    };
    limit(pivot.x - parent.x - margin, size.x * at.x);
    limit(parent.x + parent.width - margin - pivot.x, size.x * (1 - at.x));
    limit(pivot.y - parent.y - margin, size.y * at.y);
    limit(parent.y + parent.height - margin - pivot.y, size.y * (1 - at.y));
    // A pivot outside the room cannot be mended by scaling; keep the widget visible at all.
    return std::max(s, 0.05f);
}

}  // namespace

const Canvas* CanvasOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

float TextPixels(const Text& text, float scale) {
    return TextPixels(text, scale, CanvasOf(text.gameObject()));
}

float TextPixels(const Text& text, float scale, const Canvas* canvas) {
    float pixels = float(text.fontSize) * scale;
    if (canvas) pixels = std::max(pixels, canvas->minFontPixels);
    return pixels;
}

const FontMetrics& Font() {
    UiSystem* ui = UiSystem::current();
    return ui ? ui->fontMetrics() : EstimatedFont();
}

float PreferredHeight(const GameObject& o, float width, const Vec2& scale) {
    // The scale divides below; zero, negative or NaN scales report no need.
    if (!(scale.x > 0) || !(scale.y > 0)) return 0;
    float h = 0;
    if (const Text* t = live<Text>(o); t && !t->text.empty()) {
        float px = TextPixels(*t, scale.y);
        TextExtent e = Measure(ShownWords(*t), px, t->wrap ? width * scale.x : 0, Font());
        // Measured in pixels, then converted back to units, so a font raised to the canvas minimum
        // needs more units.
        h = float(e.lines) * kLineSpacing * px / scale.y;
    }
    if (const VerticalLayoutGroup* g = live<VerticalLayoutGroup>(o)) {
        const float inner = width - g->padding.x - g->padding.y;
        float stack = g->padding.z + g->padding.w;
        int n = 0;
        forPlacedChildren(o, [&](const GameObject& c, const RectTransform* rt) {
            if (!rt) return;
            stack += stackedHeight(c, *rt, inner, scale);
            ++n;
        });
        // n children have n - 1 gaps, matching stacked(); without the test an empty group would
        // lose one spacing.
        if (n > 1) stack += g->spacing * float(n - 1);
        return std::max(h, stack);
    }
    forPlacedChildren(o, [&](const GameObject& c, const RectTransform* rt) {
        if (!rt) {
            h = std::max(h, PreferredHeight(c, width, scaleIn(c, scale)));
            return;
        }
        float span = rt->anchorMax.y - rt->anchorMin.y;
        if (span <= 0) return;  // a fixed height does not follow its parent
        float childWidth = width * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x;
        float need = PreferredHeight(c, childWidth, scaleIn(c, scale));
        // Inverts Place, where height = parent height * span + sizeDelta.y. A need of 50 with
        // sizeDelta.y -10 and span 0.5 asks for a parent of 120. An empty child is skipped, or its
        // inset alone would demand height.
        if (need > 0) h = std::max(h, (need - rt->sizeDelta.y) / span);
    });
    return h;
}

float PreferredWidth(const GameObject& o, const Vec2& scale) {
    if (!(scale.x > 0) || !(scale.y > 0)) return 0;
    float w = 0;
    // Wrap width 0 measures the text unwrapped.
    if (const Text* t = live<Text>(o); t && !t->text.empty())
        w = Measure(ShownWords(*t), TextPixels(*t, scale.y), 0, Font()).width / scale.x;
    const VerticalLayoutGroup* g = live<VerticalLayoutGroup>(o);
    forPlacedChildren(o, [&](const GameObject& c, const RectTransform* rt) {
        float need = PreferredWidth(c, scaleIn(c, scale));
        if (g) {
            // Stacked children share one column, so the widest counts rather than the sum.
            if (rt) w = std::max(w, need + g->padding.x + g->padding.y);
        } else if (!rt) {
            w = std::max(w, need);
        } else if (float span = rt->anchorMax.x - rt->anchorMin.x; span > 0 && need > 0) {
            w = std::max(w, (need - rt->sizeDelta.x) / span);
        }
    });
    return w;
}

Placement Place(const RectTransform& rt, const Vec2& k, const Placement& parent) {
    const GameObject& o = rt.gameObject();
    const Transform* up = o.transform().parent();
    return Place(rt, k, parent, up ? live<VerticalLayoutGroup>(up->gameObject()) : nullptr,
                 live<ContentSizeFitter>(o));
}

Placement Place(const RectTransform& rt, const Vec2& localScale, const Placement& parent,
                const VerticalLayoutGroup* group, const ContentSizeFitter* fit) {
    const GameObject& o = rt.gameObject();
    const Rect& pr = parent.local;
    Vec2 k = localScale;
    Vec2 scale = parent.frame.scale * k;
    Vec2 size, pivot;
    if (group) {
        Rect r = stacked(*group, o, pr, parent.frame.scale);
        size = {r.width, r.height};
        pivot = {r.x + r.width * rt.pivot.x, r.y + r.height * rt.pivot.y};
    } else {
        float ax0 = pr.x + pr.width * rt.anchorMin.x, ax1 = pr.x + pr.width * rt.anchorMax.x;
        float ay0 = pr.y + pr.height * rt.anchorMin.y, ay1 = pr.y + pr.height * rt.anchorMax.y;
        size = {ax1 - ax0 + rt.sizeDelta.x, ay1 - ay0 + rt.sizeDelta.y};
        pivot = {ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x,
                 ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y};
        if (fit) {
            if (fit->horizontalFit) size.x = std::max(size.x, PreferredWidth(o, scale));
            if (fit->verticalFit) size.y = std::max(size.y, PreferredHeight(o, size.x, scale));
        }
        if (rt.shrinkToFit) {
            float s = fitScale(pr, rt.fitMargin, size * k, pivot, rt.pivot);
            k *= s;
            scale *= s;
        }
    }
    Placement p;
    p.local = {pivot.x - size.x * rt.pivot.x, pivot.y - size.y * rt.pivot.y, size.x, size.y};
    // Scaled about the pivot: the pivot stays where the parent puts it.
    p.frame.scale = scale;
    p.frame.origin = parent.frame.origin + parent.frame.scale * pivot * (Vec2(1) - k);
    Vec2 a = p.frame.toScreen({p.local.x, p.local.y});
    p.screen =
        normalised({a.x, a.y, p.local.width * p.frame.scale.x, p.local.height * p.frame.scale.y});
    return p;
}

Placement PlacementOf(const GameObject& object) {
    if (const Canvas* c = object.GetComponent<Canvas>()) return CanvasPlacement(c->scaleFactor());
    const Transform* parent = object.transform().parent();
    Placement above = parent ? PlacementOf(parent->gameObject()) : CanvasPlacement(1);
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) return above;
    return Place(*rt, Vec2(object.transform().localScale()), above);
}

}  // namespace pf::ui
