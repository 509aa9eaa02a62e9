// A screen with widget trees built in code, and the input feed that drives them.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace uitest {

// Holds the engine by value and keeps plain pointers into it: scene, input and ui are not owned
// here and must not be used after this object is gone.
struct Screen {
    pf::Engine engine;
    pf::Scene* scene = nullptr;
    pf::InputSystem* input = nullptr;
    pf::UiSystem* ui = nullptr;

    explicit Screen(int width = 1280, int height = 720) {
        engine.log().setFile(nullptr);
        // The services must be installed before they can be looked up below.
        engine.installServices();
        input = engine.service<pf::InputSystem>();
        ui = engine.service<pf::UiSystem>();
        input->setScreenSize(width, height);
        auto s = std::make_unique<pf::Scene>("UiTest");
        // Taken before the move, which leaves s empty.
        scene = s.get();
        engine.setScene(std::move(s));
    }

    template <class T>
    T* add(pf::GameObject* o, const char* cls) {
        // cls and T must agree: the cast gives null for a component that is not a T.
        return dynamic_cast<T*>(o->AddComponent(cls));
    }
    // At the default sizes width and height both scale by 2/3 (1280 / 1920 and 720 / 1080), so
    // match makes no difference until a test changes one of the sizes.
    pf::GameObject* canvas(const std::string& name, int sortingOrder = 0,
                           pf::Vec2 reference = {1920, 1080}, float match = 0.5f) {
        pf::GameObject* o = scene->createObject(name);
        auto* c = add<pf::Canvas>(o, "Canvas");
        c->sortingOrder = sortingOrder;
        c->referenceResolution = reference;
        c->matchWidthOrHeight = match;
        return o;
    }
    // A rectangle centred on its anchors unless told otherwise.
    pf::GameObject* rect(const std::string& name, pf::GameObject* parent, pf::Vec2 size,
                         pf::Vec2 position = {0, 0}, pf::Vec2 anchorMin = {0.5f, 0.5f},
                         pf::Vec2 anchorMax = {0.5f, 0.5f}, pf::Vec2 pivot = {0.5f, 0.5f}) {
        pf::GameObject* o = scene->createObject(name, &parent->transform());
        auto* r = add<pf::RectTransform>(o, "RectTransform");
        // With both anchors at one point this is the size itself; with anchors 0,0 and 1,1 it is
        // added to the parent's size, so 0,0 fills the parent.
        r->sizeDelta = size;
        r->anchoredPosition = position;
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        return o;
    }
    pf::GameObject* panel(const std::string& name, pf::GameObject* parent, pf::Vec2 size,
                          pf::Vec2 position = {0, 0}) {
        pf::GameObject* o = rect(name, parent, size, position);
        add<pf::Image>(o, "Image");
        return o;
    }
    pf::Button* button(const std::string& name, pf::GameObject* parent, pf::Vec2 size,
                       pf::Vec2 position = {0, 0}) {
        pf::GameObject* o = panel(name, parent, size, position);
        return add<pf::Button>(o, "Button");
    }
    pf::CanvasGroup* group(pf::GameObject* o) { return add<pf::CanvasGroup>(o, "CanvasGroup"); }

    void frame() { engine.step(1.f / 60); }
    // A mouse click at a point: press one frame, release the next.
    void click(pf::Vec2 at) {
        input->pointerMove(at);
        input->pointerDown(0);
        frame();
        // The release waits until a frame has seen the press; when this function returns, the
        // frame that handles the release has run too.
        input->pointerUp(0);
        frame();
    }
    pf::Vec2 centre(pf::GameObject* o) const {
        pf::Rect r = o->GetComponent<pf::RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

}  // namespace uitest
