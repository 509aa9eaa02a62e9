// The first warehouse as content: it loads and wakes without a complaint, wired the way the
// patty run needs, in the stair hall with the rest switched off, and with the crab's place kept.
#include <gtest/gtest.h>

#include <string>

#include "game/player/Collider1.h"
#include "tests/levels/warehouse/Warehouse.h"
#include "tests/support/ContentScene.h"

using namespace pf;

TEST(WarehouseScene, LoadsWiredForThePattyRun) {
    ContentScene l("Warehouse.json", 5);
    ASSERT_TRUE(l.error.empty()) << l.error;
    EXPECT_TRUE(l.problems.empty()) << l.problems.front();
    Scene& s = l.engine.scene();
    EXPECT_EQ(s.name(), "Warehouse");
    auto* patty = l.first<PattyPickUp>();
    auto* exit = l.first<ExitWarehouse>();
    auto* shutter = l.first<exitingTheWearhouse>();
    auto* opz = l.first<SmartOpz>();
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
