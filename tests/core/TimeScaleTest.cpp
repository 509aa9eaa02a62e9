// The time scale takes only values that keep game time running forward.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/registry.h"

using namespace pf;

namespace {

class Clock : public Behaviour {
  public:
    int pings = 0, resumed = 0;
    void Ping() { ++pings; }
    Routine WaitASecond() {
        co_await WaitSeconds(1);
        ++resumed;
    }
};
PF_REGISTER(Clock, [](ClassBuilder<Clock>& c) { c.step(PF_MEMBER(Clock::Ping)); });

}  // namespace

TEST(TimeScale, ANaNNegativeOrInfiniteScaleIsRefusedAndTheOldOneKept) {
    struct Case {
        float scale;
        const char* error;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(),
         "setTimeScale: NaN is not a time scale (a number of 0 or more); keeping 0.5"},
        {-1, "setTimeScale: -1 is not a time scale (a number of 0 or more); keeping 0.5"},
        {-0.25f, "setTimeScale: -0.25 is not a time scale (a number of 0 or more); keeping 0.5"},
        {std::numeric_limits<float>::infinity(),
         "setTimeScale: inf is not a time scale (a number of 0 or more); keeping 0.5"},
    };
    for (const Case& c : cases) {
        Engine engine;
        std::vector<std::string> errors;
        engine.log().setFile(nullptr);
        // Errors are collected from here on, so the valid 0.5 set below must log none: the list is
        // compared whole with a single line.
        engine.log().addObserver([&](LogLevel l, std::string_view line) {
            if (l == LogLevel::Error) errors.emplace_back(line);
        });
        auto scene = std::make_unique<Scene>("Clock");
        auto* clock = scene->createObject("Clock")->AddComponent<Clock>();
        engine.setScene(std::move(scene));
        // Not 1, so keeping the old scale can be told from falling back to normal speed; 0.5 is
        // exact in a float, so plain equality holds.
        Time::setTimeScale(0.5f);
        clock->Invoke("Ping", 1);
        clock->StartCoroutine(clock->WaitASecond());
        // Refused while both waits are already running, which shows that pending waits go on at
        // the old speed.
        Time::setTimeScale(c.scale);
        EXPECT_EQ(Time::timeScale(), 0.5f) << c.error;
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
        // At half speed a game second takes 20 frames of 0.1 s: nothing fires early, both do then.
        for (int i = 0; i < 19; ++i) engine.step(0.1f);
        // 19 frames of 0.1 s at half speed make 0.95 game seconds, just short of the 1 s both wait
        // for.
        EXPECT_EQ(clock->pings, 0) << c.error;
        EXPECT_EQ(clock->resumed, 0) << c.error;
        engine.step(0.1f);
        EXPECT_EQ(clock->pings, 1) << c.error;
        EXPECT_EQ(clock->resumed, 1) << c.error;
    }
}

TEST(TimeScale, ZeroAndLargeScalesAreTaken) {
    Engine engine;
    engine.log().setFile(nullptr);
    // Zero is the lowest scale taken, and it is how the cutscene tests pause the game.
    for (float scale : {0.f, 1.f, 3.5f, 100.f}) {
        Time::setTimeScale(scale);
        EXPECT_EQ(Time::timeScale(), scale);
    }
}
