// What one walk of the widget tree read: every object it looked at (where it hangs, whether it
// is on, how many children and components it has) and every value that places, fades or draws
// a widget. A frame in which all of it reads the same again would walk to the same nodes and
// draw items, so the walk keeps last frame's instead of being made again.
//
// A value that a widget's placement or drawing comes to read (a new field of a widget class)
// is read here too, or a change of it alone would not show.
//
// Dead objects and components stay allocated until their scene goes, and a dead one never
// comes back, so only live ones are kept and their pointers stay good until the readings are
// dropped at the scene's unloading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace pf::ui {

class WidgetReadings {
  public:
    void clear();  // before a walk records anew
    bool same() const;

    // Alive, on or off, its place among its parent's children (`index` when known), its scale
    // and its counts.
    void object(const GameObject& o, size_t index = kUnknownIndex);
    static constexpr size_t kUnknownIndex = ~size_t(0);
    // A child that is off, at `index` among its parent's children: nothing under it counts
    // until it is on.
    void off(const GameObject& o, size_t index);
    // A component whose class the walk cares about stays alive (its values go by kind below).
    void component(const Component& c);
    void rect(const RectTransform& r);
    void group(const CanvasGroup& g);
    void graphic(const Graphic& g);
    void text(const Text& t);
    void image(const Image& i);
    void canvas(const Canvas& c);
    void layout(const VerticalLayoutGroup& l);
    void fitter(const ContentSizeFitter& f);
    void toggle(const Toggle& t);
    void selectable(const Selectable& s);

    size_t count() const;  // values held, for tests

  private:
    // Words are kept as a copy as well as where they lie: the same words written in place, or
    // new words at the same place, both change what is drawn.
    struct Words {
        const char* data = nullptr;
        size_t size = 0;
        uint32_t copy = 0;  // into copies_
    };
    Words words(const std::string& s);
    bool same(const Words& w, const std::string& s) const;

    struct ObjectSeen {
        const GameObject* object;
        const Life* life;
        const Transform* parent;
        size_t index;  // among the parent's children
        Vec3 scale;
        size_t children, components;
        bool active;
    };
    struct OffSeen {
        const GameObject* object;
        const Life* life;
        const Transform* parent;
        size_t index;
    };
    struct ComponentSeen {
        const Life* life;
    };
    struct RectSeen {
        const RectTransform* rect;
        Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
        float fitMargin;
        bool shrinkToFit;
    };
    struct GroupSeen {
        const CanvasGroup* group;
        float alpha;
        bool interactable, blocksRaycasts, navigable;
    };
    struct GraphicSeen {
        const Graphic* graphic;
        Color color;
        bool raycastTarget, enabled;
    };
    struct TextSeen {
        const Text* text;
        Words words;
        int fontSize;
        Text::Align alignment;
        bool wrap, translated;
    };
    struct ImageSeen {
        const Image* image;
        Words texture;
        float fillAmount, thickness;
        Image::Shape shape;
    };
    struct CanvasSeen {
        const Canvas* canvas;
        Vec2 referenceResolution;
        float matchWidthOrHeight, minFontPixels;
        int sortingOrder;
        bool enabled;
    };
    struct LayoutSeen {
        const VerticalLayoutGroup* layout;
        Vec4 padding;
        float spacing;
        bool enabled;
    };
    struct FitterSeen {
        const ContentSizeFitter* fitter;
        bool horizontalFit, verticalFit, enabled;
    };
    struct SelectableSeen {
        const Selectable* selectable;
        bool interactable, enabled;
    };
    struct ToggleSeen {
        const Toggle* toggle;
        Words offLabel;
        bool isOn, enabled;
    };

    std::vector<ObjectSeen> objects_;
    std::vector<OffSeen> offs_;
    std::vector<ComponentSeen> components_;
    std::vector<RectSeen> rects_;
    std::vector<GroupSeen> groups_;
    std::vector<GraphicSeen> graphics_;
    std::vector<TextSeen> texts_;
    std::vector<ImageSeen> images_;
    std::vector<CanvasSeen> canvases_;
    std::vector<LayoutSeen> layouts_;
    std::vector<FitterSeen> fitters_;
    std::vector<ToggleSeen> toggles_;
    std::vector<SelectableSeen> selectables_;
    // Kept between walks so that their storage is reused: a walk allocates only for more words
    // than any walk before it.
    std::vector<std::string> copies_;
    uint32_t copiesUsed_ = 0;
};

}  // namespace pf::ui
