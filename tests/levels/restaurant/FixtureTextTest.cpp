// The restaurant fixture's scene text goes through the scene loader: a wrong reference in it, or
// in the objects a test group adds, stops the test with the loader's own message; a handle the
// text does not hold is named; and a fixture's scene is loaded once.
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/levels/restaurant/Restaurant.h"

namespace {

// The fixture's text with one piece replaced.
std::string with(std::string_view from, std::string_view to) {
    std::string text(kRestaurantText);
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(RestaurantFixture, AWrongReferenceStopsTheTestWithTheLoadersMessage) {
    struct Case {
        const char* how;
        std::string text, more;
        std::string says;  // the message names the object, the component and the field
    };
    const Case cases[] = {
        {"a path to nothing",
         with(R"("Highlighter": "SeatHighlight")", R"("Highlighter": "Nowhere")"), "",
         ": Counter: TableCollider.Highlighter: no object \"Nowhere\""},
        {"an object without the component",
         with(R"("_TableCollider": "Counter")", R"("_TableCollider": "Tank")"), "",
         ": Seat: SitDownTrigger._TableCollider: object \"Tank\" has no TableCollider"},
        {"a required reference left out, in an added object", std::string(kRestaurantText),
         R"({ "name": "Alarm", "components": [ { "type": "FlashingAlarm" } ] })",
         ": Alarm: FlashingAlarm.PPV: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameWorld w("Restaurant", kDt);
        try {
            w.load(c.text, c.more);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_EQ(message.rfind("Restaurant.json:", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

TEST(RestaurantFixture, AddedObjectsAreWiredToTheLevelAMissingHandleIsNamedAndItLoadsOnce) {
    GameWorld w("Restaurant", kDt);
    w.load(kRestaurantText, R"({ "name": "Remark", "components": [
      { "type": "DoorTrigger", "FadeInScreen": "Canvas/FadeInScreen", "E": "Canvas/E" } ] })");
    EXPECT_EQ(w.at<DoorTrigger>("Remark")->E, w.at("Canvas/E"));
    EXPECT_EQ(w.at<TableCollider>("Counter")->SitDownCollider, w.at("Seat"));
    try {
        w.at("Counter/Grill");
        ADD_FAILURE() << "found";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the scene text has no object \"Counter/Grill\"");
    }
    // A second text would drop what the first one's objects were given since.
    try {
        w.load(kRestaurantText);
        ADD_FAILURE() << "loaded twice";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "a test scene is loaded from its text once, before it wakes");
    }
}
