// The restaurant and the warehouse room as content: they load, wake without a complaint and
// are wired the way the visit needs; the bubble script refuses an object without an emitter.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/conversation/FishCollider.h"
#include "game/conversation/PlayerWantToExit.h"
#include "game/cutscenes/BubbleParticles.h"
#include "game/levels/restaurant/DoorTrigger.h"
#include "game/levels/restaurant/SitDownTrigger.h"
#include "game/levels/restaurant/TableCollider.h"
#include "game/player/FirstPersonController.h"
#include "tests/support/ContentScene.h"

using namespace pf;

namespace {

template <class T>
T* first(Scene& scene) {
    for (GameObject* o : scene.objects())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace

TEST(RestaurantScene, LoadsWiredForTheVisit) {
    ContentScene l("SampleScene.json");
    ASSERT_TRUE(l.error.empty()) << l.error;
    for (int i = 0; i < 5; ++i) l.engine.step(1.f / 60);
    EXPECT_TRUE(l.problems.empty()) << l.problems.front();
    Scene& s = l.engine.scene();
    EXPECT_EQ(s.name(), "SampleScene");
    auto* counter = first<TableCollider>(s);
    auto* seat = first<SitDownTrigger>(s);
    auto* door = first<DoorTrigger>(s);
    auto* exit = first<PlayerWantToExit>(s);
    ASSERT_TRUE(counter && seat && door && exit);
    EXPECT_EQ(seat->_TableCollider, counter);
    EXPECT_EQ(counter->SitDownCollider, &seat->gameObject());
    EXPECT_EQ(counter->WarehouseTrigger, &door->gameObject());
    EXPECT_EQ(counter->PlayerWantToExitt, &exit->gameObject());
    EXPECT_EQ(seat->PlayerOB, &FirstPersonController::Instance.get()->gameObject());
    EXPECT_EQ(seat->FishTrigger, &first<FishCollider>(s)->gameObject());
    EXPECT_EQ(seat->E, counter->E);
    EXPECT_EQ(door->E, counter->E);
    // Every line of both talks has its words.
    for (const std::string* line :
         {&counter->Text01, &counter->Text02, &counter->Text03, &counter->Text05, &counter->Text06,
          &counter->Text07, &counter->Text08, &counter->Text09, &counter->Text10})
        EXPECT_FALSE(line->empty());
    // As the level opens: bubbles going, seat, door and exit remark put away.
    EXPECT_TRUE(counter->_BubbleParticles->particleSystem->isPlaying());
    EXPECT_FALSE(seat->gameObject().activeSelf());
    EXPECT_FALSE(door->gameObject().activeSelf());
    EXPECT_FALSE(exit->gameObject().activeSelf());
    EXPECT_TRUE(counter->TableHighlighter->activeSelf());
    EXPECT_FALSE(seat->SitCam->activeSelf());
    EXPECT_EQ(counter->SpeackN, 1);
}

TEST(RestaurantScene, TheWarehouseRoomIsSomewhereToArrive) {
    ContentScene l("Warehouse.json");
    ASSERT_TRUE(l.error.empty()) << l.error;
    for (int i = 0; i < 5; ++i) l.engine.step(1.f / 60);
    EXPECT_TRUE(l.problems.empty()) << l.problems.front();
    EXPECT_EQ(l.engine.scene().name(), "Warehouse");
    EXPECT_TRUE(FirstPersonController::Instance.alive());
}

TEST(RestaurantScene, BubblesNeedAnEmitterOnTheirObject) {
    std::string error;
    auto scene = LoadSceneFromString(R"({"scene": "Fizz", "objects": [
  {"name": "Soda", "components": [{"type": "BubbleParticles"}]}]})",
                                     error);
    EXPECT_EQ(scene, nullptr);
    EXPECT_NE(error.find("Soda"), std::string::npos) << error;
    EXPECT_NE(error.find("BubbleParticles needs a ParticleSystem on its object"), std::string::npos)
        << error;
    scene = LoadSceneFromString(R"({"scene": "Fizz", "objects": [
  {"name": "Soda", "components": [{"type": "ParticleSystem"}, {"type": "BubbleParticles"}]}]})",
                                error);
    EXPECT_NE(scene, nullptr) << error;
}
