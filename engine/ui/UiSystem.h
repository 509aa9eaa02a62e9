// The widget service: hit-tests the pointer and the touches against the widget rectangles at
// the start of each frame (press and release on the same widget clicks it), keeps the frame's
// GUI labels, and builds the draw list the renderer reads.
//
// Hits go to the topmost rectangle, in canvas sorting order then hierarchy order, that has a
// hit-taking graphic or a pointer target. Canvas groups with blocksRaycasts off let hits
// through; groups at alpha 0 are invisible and let them through too; a non-interactable group
// still catches the hit but its widgets do nothing.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/WidgetReadings.h"

namespace pf {

class UiSystem : public System {
  public:
    // The service of the current engine, or null (plain unit tests without services).
    static UiSystem* current();

    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);
    void dropdownExpanded(Dropdown* d, bool open);  // one option list is open at a time
    Dropdown* openDropdown() const { return open_; }
    Rect optionRect(int i) const;  // of the open drop-down's option i

    // The object that a tap at this point would act on (a button, toggle, drop-down, slider or
    // pointer target), or null when nothing clickable takes it.
    GameObject* hitTest(const Vec2& screen);
    // Something that takes hits is under the point (clickable or not).
    bool blocksAt(const Vec2& screen);
    bool pointerOverWidget() const { return pointerOverWidget_; }
    bool click(GameObject* widget);

    // The painter's font, so layout breaks lines where they are drawn; null (no window) goes
    // back to the estimate.
    void setFontMetrics(const ui::FontMetrics* font) { font_ = font; }
    const ui::FontMetrics& fontMetrics() const { return font_ ? *font_ : ui::EstimatedFont(); }

    void label(const Rect& rect, std::string_view text, int fontSize, Color color,
               Text::Align align, bool wrap);
    size_t labelCount() const { return labelCount_; }

    // Widgets, drop-down options and labels in draw order (see UiDraw.h).
    const std::vector<ui::DrawItem>& drawList() const { return draw_; }
    const std::vector<ui::DrawItem>& buildDrawList();  // walks first, if anything changed
    uint64_t walksMade() const { return walks_; }      // walks made anew, not kept

    // The control the keyboard or the controller works in a menu, while it is shown.
    Selectable* focused() const { return focusShown_ ? focused_ : nullptr; }

    void earlyUpdate() override;
    void endOfFrame() override;
    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene&) override;

  private:
    bool hideTouchOnly_ = false;  // this frame's walk leaves out the on-screen stick
    // The frame's widget tree is walked as the draw list is built at the end of the frame;
    // the next frame walks it again at its start only for a press, a drag or a finger, and
    // otherwise tests the hover against the tree as drawn. Stale (walked again before use)
    // from a scene's unloading until its first walk.
    bool walked_ = false;
    // What the last walk read; while all of it reads the same, its nodes (and the widgets' part
    // of the draw list built from them) stand, and the walk is not made again.
    ui::WidgetReadings readings_;
    bool readingsHold_ = false;  // dropped when the canvases or the scene change
    struct Surroundings {
        int width = 0, height = 0;
        bool hideTouchOnly = false;
        const ui::FontMetrics* font = nullptr;
        uint64_t language = 0;
        bool operator==(const Surroundings&) const = default;
    };
    Surroundings surroundings() const;
    Surroundings walkedIn_;
    uint64_t walks_ = 0;      // walks made, to tell whether the draw list's widgets are current
    uint64_t drawnWalk_ = 0;  // the walk the widgets' draw items were built from
    size_t widgetItems_ = 0;  // draw items of the widgets, before the feedback and the labels

    // What a component is to the walk, worked out once per class rather than by a cast at
    // each node.
    enum Role : uint16_t {
        kKnown = 1,
        kRect = 2,
        kGroup = 4,
        kGraphic = 8,
        kText = 16,
        kImage = 32,
        kCanvas = 64,
        kPointerTarget = 128,
        kTouchOnly = 256,
        kToggle = 512,
        kLayout = 1024,  // a vertical layout group
        kFitter = 2048,  // a content size fitter
        kSelectable = 4096,
    };
    static uint16_t workOutRole(const Component& c);  // by casts, once per class
    uint16_t roleOf(const Component& c) const;
    bool isTouchOnly(const GameObject& o) const;
    bool canvasAbove(const GameObject& o) const;  // a live canvas on an object above it
    mutable std::vector<uint16_t> roles_;         // by class index; 0 = not worked out yet
    // Records what the walk reads of an object and of its components.
    void read(const Component& c, uint16_t role);
    void readObject(const GameObject& o);
    void readSubtree(const GameObject& o);  // a subtree left out that layout still measures

    // One widget object of this frame, in draw order.
    struct Node {
        GameObject* object = nullptr;
        Canvas* canvas = nullptr;
        const Canvas* nearest = nullptr;  // the canvas at or nearest above it (canvas, or nested)
        ui::Placement place;
        float groupAlpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool takesHits = false;  // a hit-taking graphic or a pointer target is on it
    };
    // What a press acts on.
    struct Receiver {
        Selectable* selectable = nullptr;
        ui::PointerTarget* target = nullptr;
        Component* owner = nullptr;  // the component behind `target` (for liveness)
        GameObject* object = nullptr;
    };
    // One pointer or finger being followed from press to release.
    struct Press {
        bool active = false;
        int finger = -1;  // -1 = the mouse pointer
        Vec2 last{0};
        bool onWidget = false;
        Receiver receiver;
        int option = -1;  // pressed an option of the open drop-down
    };

    void walk();  // only when something the last walk read has changed
    void walkAnew();
    // `layout`: the object's live, enabled layout group, which places its children.
    void walkChildren(GameObject& object, Canvas* canvas, const Canvas* nearest,
                      const ui::Placement& parent, float alpha, bool interactable, bool blocks,
                      const VerticalLayoutGroup* layout);
    const Node* topNode(const Vec2& p) const;
    Receiver receiverOf(const Node* node) const;
    int optionAt(const Vec2& p) const;
    void closeOpen();
    bool usable(const Receiver& r) const;
    void act(Selectable& s);
    void slide(Slider& s, const Vec2& at);

    void press(Press& p, int finger, Vec2 at);
    void drag(Press& p, const Vec2& at);
    void release(Press& p, Vec2 at);
    void cancel(Press& p);
    void processPointer();

    // Focus in menus (UiFocus.cpp): moved by the arrows and the stick, worked by Enter and A.
    bool navigate(bool padPress);  // true when the pad's A went to the focus
    void moveFocus(const Vec2& direction);
    bool reachable(const Selectable& s) const;  // in a menu, shown, not covered
    const GameObject* topMenu() const;
    bool focusable(const Selectable& s, const GameObject* menu) const;  // reachable, in `menu`
    Selectable* firstFocus() const;
    void workFocus();
    void fillDrawList();  // from the walk's nodes
    void drawWidgets();   // the nodes' part of the draw list
    void drawOptionsAndLabels();
    void drawFeedback();                            // hover and focus
    void offWords(const Node& n, const Toggle& t);  // on a toggle that is off
    void frame(const Rect& r, Color c, float width, int sortingOrder);
    // The control the mouse lightens, as found for the nodes of one walk at one pointer place.
    struct Hover {
        uint64_t walk = 0;
        Vec2 at{0};
        bool lit = false;
        Rect rect;
    };
    Hover hover_;
    Selectable* focused_ = nullptr;
    bool focusShown_ = false;
    int optionFocus_ = -1;  // the open drop-down's option in focus
    Vec2 stickWas_{0};      // last frame's push, so a held push moves once

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<Node> nodes_;
    std::vector<ui::DrawItem> draw_;

    static constexpr size_t kMaxFingers = 10;
    Press mouse_;
    std::array<Press, kMaxFingers> fingers_;
    bool pointerOverWidget_ = false;
    Dropdown* open_ = nullptr;  // the drop-down whose options are shown
    const ui::FontMetrics* font_ = nullptr;

    struct Label {
        Rect rect;
        std::string text;
        int fontSize = 24;
        Color color;
        Text::Align align = Text::Align::UpperLeft;
        bool wrap = false;
    };
    std::vector<Label> labels_;  // kept between frames so their text storage is reused
    size_t labelCount_ = 0;
};

}  // namespace pf
