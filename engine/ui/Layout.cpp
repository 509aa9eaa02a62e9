#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace pf::ui {

namespace {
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
    float logW = std::log2(float(width) / ref.x);
    float logH = std::log2(float(height) / ref.y);
    return std::exp2(logW + (logH - logW) * m);
}

Placement CanvasPlacement(float s) {
    const Engine& e = Engine::current();
    if (!(s > 0)) s = 1;
    Placement p;
    p.frame.scale = Vec2(s);
    p.local = {0, 0, float(e.screenWidth) / s, float(e.screenHeight) / s};
    p.screen = {0, 0, float(e.screenWidth), float(e.screenHeight)};
    return p;
}

Placement Place(const RectTransform& rt, const Vec2& k, const Placement& parent) {
    const Rect& pr = parent.local;
    float ax0 = pr.x + pr.width * rt.anchorMin.x, ax1 = pr.x + pr.width * rt.anchorMax.x;
    float ay0 = pr.y + pr.height * rt.anchorMin.y, ay1 = pr.y + pr.height * rt.anchorMax.y;
    Vec2 size(ax1 - ax0 + rt.sizeDelta.x, ay1 - ay0 + rt.sizeDelta.y);
    Vec2 pivot(ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x,
               ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y);
    Placement p;
    p.local = {pivot.x - size.x * rt.pivot.x, pivot.y - size.y * rt.pivot.y, size.x, size.y};
    // Scaled about the pivot: the pivot stays where the parent puts it.
    p.frame.scale = parent.frame.scale * k;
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
    return Place(*rt, Vec2(object.transform().localScale), above);
}

}  // namespace pf::ui
