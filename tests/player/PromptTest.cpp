// The description probe's prompt, and the 3D push button under the pointer.
#include "game/player/Button3D.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/SmartDoor.h"
#include "platform/ui.h"
#include "tests/player/World.h"

using namespace pf;

namespace {

// A camera at eye height looking along +Z with the description probe on it.
struct PromptWorld : World {
    GameObject* eye;
    GameObject* ui;
    Text* line;
    PlayerInteraction* probe;
    PromptWorld() {
        eye = object("Eye", {0, 1, 0});
        auto* cam = add<Camera>(eye, "Camera");
        probe = add<PlayerInteraction>(eye, "PlayerInteraction");
        ui = object("Prompt");
        line = add<Text>(object("PromptLine", {0, 0, 0}, ui), "Text");
        probe->mainCam = cam;
        probe->interactionUI = ui;
        probe->interactionText = line;
    }
    GameObject* solid(const char* name, Vec3 pos) {
        GameObject* o = object(name, pos);
        o->transform().setLocalScale({1, 2, 0.1f});
        add<Component>(o, "BoxCollider");
        return o;
    }
    SmartDoor* door(Vec3 pos) {
        GameObject* o = solid("DoorPanel", pos);
        auto* d = add<SmartDoor>(o, "SmartDoor");
        d->OpeningDoorSound = add<FakeAudio>(o, "FakeAudio");
        d->LockedDoorSound = d->OpeningDoorSound;
        d->player = &eye->transform();
        d->pivot = &o->transform();
        return d;
    }
    void pressE() {
        input->keyDown(Key::E);
        frame();
        input->keyUp(Key::E);
    }
};

}  // namespace

TEST(PlayerInteraction, PromptOnlyForDescribedThingsWithinReach) {
    struct Case {
        const char* name;
        bool wall, door;
        float z;
        bool shown;
    };
    const Case cases[] = {
        {"nothing", false, false, 1.5f, false},
        {"a plain wall", true, false, 1.5f, false},
        {"a door within reach", false, true, 1.5f, true},
        {"a door out of reach", false, true, 2.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromptWorld w;
        if (c.wall) w.solid("Wall", {0, 1, c.z});
        if (c.door) w.door({0, 1, c.z});
        // The prompt starts in the opposite state, so the probe has to switch it on or off itself
        // in every case.
        w.ui->SetActive(!c.shown);
        w.frame();
        EXPECT_EQ(w.ui->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(w.line->text, "Press 'E' to open the door");
        }
    }
}

// The probe writes the prompt before it handles E, so the text shown in the frame of the press
// still describes the door as it was.
TEST(PlayerInteraction, EUsesTheDoorAndThePromptCatchesUpNextFrame) {
    PromptWorld w;
    SmartDoor* d = w.door({0, 1, 1.5f});
    w.frame();
    w.pressE();
    EXPECT_TRUE(d->isOpen);
    EXPECT_EQ(w.line->text, "Press 'E' to open the door") << "read before the door was used";
    w.frame();
    EXPECT_EQ(w.line->text, "Press 'E' to close the door");
    w.pressE();
    EXPECT_FALSE(d->isOpen);
    d->IsLocked = true;
    w.frame();
    EXPECT_EQ(w.line->text, "Door is locked");
    w.pressE();
    EXPECT_FALSE(d->isOpen);
    // Only E uses it, whatever the controller's use key.
    w.input->keyDown(Key::F);
    // With the lock off, the wrong key is the only reason left for the door to stay shut.
    d->IsLocked = false;
    w.frame();
    EXPECT_FALSE(d->isOpen);
}

namespace {

// A camera 3 units behind a button at the origin; the button fills the screen centre.
struct ButtonWorld : World {
    GameObject* btn;
    Button3D* b;
    FakeAudio *click, *over;
    int clicks = 0;
    ButtonWorld() {
        GameObject* eye = object("Eye", {0, 0, -3});
        add<Camera>(eye, "Camera");
        btn = object("Button", {0, 0, 0});
        btn->transform().setLocalScale({0.5f, 0.5f, 0.2f});
        add<Component>(btn, "BoxCollider");
        b = add<Button3D>(btn, "Button3D");
        click = add<FakeAudio>(btn, "FakeAudio");
        over = add<FakeAudio>(btn, "FakeAudio");
        b->ClickSound = click;
        b->MouseOverSound = over;
        b->clickEvent.AddListener([this] { ++clicks; });
        input->setScreenSize(1280, 720);
    }
    float z() const { return btn->transform().position().z; }
    void at(Vec2 p) { input->pointerMove(p); }
};
// The centre of the 1280 x 720 screen, where the ray meets the button; kOff is near a corner and
// misses it.
constexpr Vec2 kOn{640, 360};
constexpr Vec2 kOff{50, 50};

}  // namespace

TEST(Button3D, HoverPressAndReleaseOverIt) {
    ButtonWorld w;
    w.at(kOff);
    w.frame();
    EXPECT_FLOAT_EQ(w.z(), 0);
    w.at(kOn);
    w.frame();
    EXPECT_NEAR(w.z(), -0.03f, 1e-6f);
    EXPECT_EQ(w.over->plays, 1);
    // This flag is set while the pointer is over the button, which keeps the push and the hover
    // sound from repeating every frame.
    EXPECT_TRUE(w.b->spamStoper01);
    w.frame(3);
    EXPECT_NEAR(w.z(), -0.03f, 1e-6f) << "the hover push happens once";
    w.input->pointerDown(0);
    w.frame();
    EXPECT_NEAR(w.z(), 0.01f, 1e-6f);
    EXPECT_EQ(w.click->plays, 1);
    EXPECT_EQ(w.clicks, 0);
    w.frame(2);
    w.input->pointerUp(0);
    w.frame();
    EXPECT_EQ(w.clicks, 1) << "fires on release";
    EXPECT_NEAR(w.z(), -0.03f, 1e-6f);
    w.frame(3);
    EXPECT_EQ(w.clicks, 1);
    w.at(kOff);
    w.frame();
    EXPECT_NEAR(w.z(), 0, 1e-6f);
    EXPECT_FALSE(w.b->spamStoper01);
}

TEST(Button3D, PressDraggedOffAndReleasedElsewhereDoesNotClick) {
    ButtonWorld w;
    w.at(kOn);
    w.frame();
    w.input->pointerDown(0);
    w.frame();
    w.at(kOff);
    w.frame();
    // Leaving undoes only the hover part: 0.01 + 0.03 = 0.04. The press part is taken back by a
    // release over the button, which never comes here.
    EXPECT_NEAR(w.z(), 0.04f, 1e-6f);
    w.input->pointerUp(0);
    w.frame(2);
    EXPECT_EQ(w.clicks, 0);
    EXPECT_NEAR(w.z(), 0.04f, 1e-6f) << "stays pushed in";
}

// A scene binding names the object, the component and the method as text, and the click has to
// find and call it.
TEST(Button3D, SceneBoundClickEventCallsTheStep) {
    ButtonWorld w;
    SmartDoor* d;
    {
        // The door has no collider, so it cannot block the pointer's ray to the button at the same
        // place.
        GameObject* o = w.object("Door");
        d = w.add<SmartDoor>(o, "SmartDoor");
        d->OpeningDoorSound = w.add<FakeAudio>(o, "FakeAudio");
        d->player = &o->transform();
        d->pivot = &o->transform();
        w.b->clickEvent.bindings.push_back({o, "SmartDoor", "closeDoor"});
    }
    w.at(kOn);
    w.frame();
    w.input->pointerDown(0);
    w.frame();
    w.input->pointerUp(0);
    w.frame();
    // The bound closeDoor step opens a door that is shut, so an open door proves that the call
    // arrived.
    EXPECT_TRUE(d->isOpen);
}

// Of the enabled cameras, the one with the greater depth draws, and the pointer's ray must start
// from that one. Both stand at the same spot, so only their direction differs.
TEST(Button3D, ClickGoesThroughTheCameraNowDrawing) {
    ButtonWorld w;
    GameObject* other = w.object("CutsceneEye", {0, 0, -3});
    other->transform().setEulerAngles({0, 180, 0});  // looking away from the button
    auto* cutscene = w.add<Camera>(other, "Camera");
    cutscene->depth = 5;
    cutscene->enabled = false;
    w.at(kOn);
    w.frame();
    EXPECT_TRUE(w.b->spamStoper01);
    // A cutscene camera takes over: a press and release under the same pixel now point away.
    cutscene->enabled = true;
    w.input->pointerDown(0);
    w.frame();
    w.input->pointerUp(0);
    w.frame();
    EXPECT_EQ(w.clicks, 0);
    cutscene->enabled = false;
    // The hover has to be picked up again through the first camera before the press, so that this
    // click runs the full sequence.
    w.frame(2);
    w.input->pointerDown(0);
    w.frame();
    w.input->pointerUp(0);
    w.frame();
    EXPECT_EQ(w.clicks, 1);
}
