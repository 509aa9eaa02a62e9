// Tiny scenes built in code for the conversation scripts: the shared game world with the
// conversation panels and a player collider.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/ClassTable.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "tests/support/GameWorld.h"

// 10 ms frames keep the 0.4 s gate away from frame boundaries in the timing tables.
constexpr float kDt = 0.01f;

// A label while the widget service is not linked in (the platform's Text is concrete).
class TestText : public pf::Text {};

inline const char* TextClass() { return pf::Registry::find("Text") ? "Text" : "TestText"; }

struct Yard : GameWorld {
    SpeechPanels ui;
    FakeCollider* player = nullptr;  // tagged "Player"
    FakeCollider* crate = nullptr;   // any other collider

    Yard() : GameWorld("Yard", kDt) {
        ui.build(*this, object("Canvas"), TextClass());
        pf::GameObject* p = object("Player");
        p->tag = "Player";
        player = add<FakeCollider>(p, "FakeCollider");
        crate = add<FakeCollider>(object("Crate"), "FakeCollider");
    }

    // A script of class T on a new object, with the shared panels set.
    template <class T>
    T* script(std::string_view className, std::string_view name = "Script") {
        T* t = add<T>(object(name), className);
        if (t) ui.wire(*t);
        return t;
    }
    // What the subtitle shows now: "" when hidden, else the visible speaker's line.
    std::string shown() const { return ui.shown("other"); }
};
