// Where widgets land on the screen. A canvas covers the screen in reference pixels (screen
// pixels / its scale factor); a RectTransform is placed in its parent's rectangle by anchors,
// pivot, anchored position and size, and scaled about its pivot by its local scale. A parent's
// VerticalLayoutGroup places it in a stack instead; a ContentSizeFitter grows it to its content.
#pragma once

#include "engine/ui/TextLayout.h"
#include "platform/ui.h"

namespace pf::ui {

// A widget's own units to screen pixels: screen = origin + scale * local.
struct Frame {
    Vec2 origin{0};
    Vec2 scale{1};
    Vec2 toScreen(const Vec2& local) const { return origin + scale * local; }
};

struct Placement {
    Frame frame;  // of the widget's own units (its children are placed in `local`)
    Rect local;   // its rectangle in those units
    Rect screen;  // the same on the screen, pixels
};

// The whole screen as a canvas with this scale factor sees it.
Placement CanvasPlacement(float scaleFactor);
// A RectTransform placed inside its parent's placement.
Placement Place(const RectTransform& rect, const Vec2& localScale, const Placement& parent);
// The same, with the parent's live layout group and the object's live size fitter (or null)
// already known, as the widget walk knows them.
Placement Place(const RectTransform& rect, const Vec2& localScale, const Placement& parent,
                const VerticalLayoutGroup* group, const ContentSizeFitter* fit);
// Placement of an object: its nearest Canvas above (or itself) covers the screen; objects
// without a RectTransform take their parent's. Outside any canvas the screen has scale 1.
Placement PlacementOf(const GameObject& object);
// Calls f(group) for every live canvas group from the object up to the scene root.
template <class F>
void ForGroupsAbove(const GameObject& o, F&& f) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c->alive())
                if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) f(*g);
}
// The screen scale factor of a canvas with these settings, for a screen of width x height.
float ScaleFactor(const Vec2& referenceResolution, float matchWidthOrHeight, int width, int height);

// The nearest canvas at or above the object, or null.
const Canvas* CanvasOf(const GameObject& object);
// Screen pixels a text is drawn at under this scale: its font size, never below its canvas's
// minimum.
float TextPixels(const Text& text, float scale);
// The same with its nearest canvas at or above it (or null) already known.
float TextPixels(const Text& text, float scale, const Canvas* canvas);
// The font metrics layout and painting share: the painter's font once it is loaded, else the
// estimate.
const FontMetrics& Font();
// What an object's content needs, in its own units, at that width (where text wraps) and under
// that frame scale: its text, its layout group's stack, its stretching children's needs.
float PreferredHeight(const GameObject& object, float width, const Vec2& scale);
float PreferredWidth(const GameObject& object, const Vec2& scale);

}  // namespace pf::ui
