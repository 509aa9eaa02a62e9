// The first warehouse as content: it loads and wakes without a complaint, wired the way the
// patty run needs, in the stair hall with the rest switched off, and with the crab's place kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/scene_io/SceneLoader.h"
#include "game/player/Collider1.h"
#include "tests/warehouse/Warehouse.h"

using namespace pf;

namespace {

template <class T>
T* first(Scene& scene) {
    for (GameObject* o : scene.objects())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

struct Loaded {
    Engine engine;
    std::vector<std::string> problems;
    std::string error;
    explicit Loaded(const std::string& file) {
        FirstPersonController::ResetStatics();
        setContentRoot("content");
        engine.log().setFile(nullptr);
        engine.log().addObserver([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) problems.emplace_back(line);
        });
        engine.installServices({"Renderer"});
        SceneLoader loader("content");
        std::unique_ptr<Scene> scene = loader.loadFile("content/scenes/" + file, error);
        if (scene) engine.setScene(std::move(scene));
    }
    ~Loaded() { FirstPersonController::ResetStatics(); }
};

}  // namespace

TEST(WarehouseScene, LoadsWiredForThePattyRun) {
    Loaded l("Warehouse.json");
    ASSERT_TRUE(l.error.empty()) << l.error;
    for (int i = 0; i < 5; ++i) l.engine.step(1.f / 60);
    EXPECT_TRUE(l.problems.empty()) << l.problems.front();
    Scene& s = l.engine.scene();
    EXPECT_EQ(s.name(), "Warehouse");
    auto* patty = first<PattyPickUp>(s);
    auto* exit = first<ExitWarehouse>(s);
    auto* shutter = first<exitingTheWearhouse>(s);
    auto* opz = first<SmartOpz>(s);
    ASSERT_TRUE(patty && exit && shutter && opz);
    EXPECT_EQ(exit->_PattyPickUp, patty);
    EXPECT_EQ(shutter->_Collider1->_SmartDoor, shutter);
    EXPECT_FALSE(exit->Text01.empty());
    EXPECT_FALSE(shutter->Text01.empty());
    // In the stair hall, the lit patty waiting, nothing in hand.
    EXPECT_TRUE(opz->Stairs->activeSelf());
    EXPECT_FALSE(opz->Corridor->activeSelf());
    EXPECT_FALSE(opz->WareHouse->activeSelf());
    EXPECT_TRUE(patty->Highlighter->activeSelf());
    EXPECT_FALSE(patty->DoorHighlighter->activeSelf());
    EXPECT_FALSE(patty->patty->activeSelf());
    EXPECT_EQ(&patty->patty->transform().parent()->gameObject(),
              &FirstPersonController::Instance.get()->gameObject());
    // The doors the hiding reads are the ones the rooms meet at, each with its zone.
    EXPECT_EQ(opz->_StairsSmartDoor->_Collider1->_SmartDoor, opz->_StairsSmartDoor);
    EXPECT_EQ(opz->_warehouseSmartDoor->_Collider1->_SmartDoor, opz->_warehouseSmartDoor);
    EXPECT_NE(s.findByPath("CrabZone"), nullptr);
}
