// The restaurant scenes as content: level3 loads and wakes without a complaint, wired the way
// the second visit needs, built from the same prefabs as SampleScene; both hide the kitchen
// behind the same door.
#include <gtest/gtest.h>

#include <string>

#include "game/player/Collider1.h"
#include "tests/levels/level3/Level3.h"
#include "tests/support/ContentScene.h"

using namespace pf;

TEST(Level3Scene, LoadsWiredForTheSecondVisit) {
    ContentScene l("level3.json", 5);
    ASSERT_TRUE(l.error.empty()) << l.error;
    EXPECT_TRUE(l.problems.empty()) << l.problems.front();
    Scene& s = l.engine.scene();
    EXPECT_EQ(s.name(), "level3");
    auto* talk = l.first<TableColliderLevel3>();
    auto* seat = l.first<SitDownTriggerLevel3>();
    auto* stove = l.first<KitchenTableGaz>();
    auto* bread = l.first<TablePickUpBread>();
    auto* opz = l.first<KitchenOptimization>();
    ASSERT_TRUE(talk && seat && stove && bread && opz);
    EXPECT_EQ(seat->_TableCollider, talk);
    EXPECT_EQ(bread->_TableCollider, talk);
    EXPECT_EQ(bread->_KitchenTableGaz, stove);
    EXPECT_EQ(talk->_TablePickUpBread, bread);
    // One kitchen door: locked by the stove, opened by the table talk and the burger, read by
    // the room hiding, worked from its zone.
    EXPECT_EQ(stove->_SmartDoor, talk->_SmartDoor);
    EXPECT_EQ(bread->_SmartDoor, talk->_SmartDoor);
    EXPECT_EQ(opz->Door, talk->_SmartDoor);
    ASSERT_NE(opz->Door->_Collider1, nullptr);
    EXPECT_EQ(opz->Door->_Collider1->_SmartDoor, opz->Door);
    EXPECT_TRUE(opz->Door->DoorIsLocked);
    EXPECT_EQ(talk->SitDownCollider, &seat->gameObject());
    EXPECT_EQ(talk->PlayerGB, &FirstPersonController::Instance.get()->gameObject());
    EXPECT_EQ(seat->PlayerOB, talk->PlayerGB);
    for (const std::string* line :
         {&talk->Text01,  &talk->Text02,  &talk->Text03,  &talk->Text04,  &talk->Text05,
          &talk->Text06,  &talk->Text07,  &talk->Text08,  &talk->Text09,  &talk->Text10,
          &talk->Text11,  &talk->Text12,  &talk->Text13,  &talk->Text14,  &stove->Text01,
          &stove->Text02, &stove->Text03, &bread->Text01, &bread->Text02, &seat->Text01})
        EXPECT_FALSE(line->empty());
    // As the level opens: in the dining room with the raw patty, the kitchen put away.
    EXPECT_TRUE(stove->PlayerHasBurger);
    EXPECT_TRUE(stove->PlayerPatty->activeSelf());
    EXPECT_FALSE(seat->gameObject().activeSelf());
    EXPECT_TRUE(talk->TableHighlighter->activeSelf());
    EXPECT_FALSE(opz->KitchenObjects->activeSelf());
    EXPECT_TRUE(opz->OutSideObjects->activeSelf());
}

TEST(Level3Scene, BothRestaurantScenesHideTheKitchenBehindTheSameDoor) {
    for (const char* file : {"SampleScene.json", "level3.json"}) {
        SCOPED_TRACE(file);
        ContentScene l(file, 5);
        ASSERT_TRUE(l.error.empty()) << l.error;
        EXPECT_TRUE(l.problems.empty()) << l.problems.front();
        auto* opz = l.first<KitchenOptimization>();
        ASSERT_NE(opz, nullptr);
        EXPECT_EQ(opz->Door->gameObject().name, "KitchenDoor");
        EXPECT_EQ(opz->KitchenTrigger->gameObject().path(), "Visibility/Kitchen");
        EXPECT_EQ(opz->OutSideTrigger->gameObject().path(), "Visibility/OutSide");
        // The room groups hold the shared rooms' geometry.
        const Transform& kitchen = opz->KitchenObjects->transform();
        EXPECT_TRUE(kitchen.Find("Stove") || kitchen.Find("Room/Stove"));
        EXPECT_NE(opz->OutSideObjects->transform().Find("Room/FrontDoor"), nullptr);
    }
}
