// The simulated advertising SDK behind platform/ads.h. No network: a load succeeds a fixed
// number of frames after it was asked for, unless a test asks for failures; a shown advert
// stays up for a fixed number of frames. Every result arrives as an event in a later frame,
// delivered on the game thread before the scripts' Update.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "platform/ads.h"

namespace pf {

class AdsService final : public System {
  public:
    enum class Kind { Interstitial, Rewarded };
    static AdsService* current();  // the current engine's, or null

    // How the simulated network behaves (frames are engine frames, at least 1).
    int initFrames = 1;    // until the SDK-initialised callback
    int loadFrames = 30;   // from a load request to loaded (or load failed)
    int showFrames = 120;  // an advert's time on screen, from shown to hidden

    // Test hooks: the next `count` loads (or shows) of a kind fail with `error`.
    void failNextLoads(Kind kind, int count, Ads::ErrorInfo error = {204, "No fill"});
    void failNextShows(Kind kind, int count, Ads::ErrorInfo error = {-23, "Display failed"});
    bool click(Kind kind);  // the player taps the advert on screen; false if none is up

    // What is on screen now, for the desktop to draw over the game; null when nothing.
    struct Showing {
        Kind kind;
        std::string adUnitId;
    };
    const Showing* showing() const { return showing_.adUnitId.empty() ? nullptr : &showing_; }

    // The SDK operations (platform/ads.h forwards here).
    void setInitializedCallback(std::function<void()> callback);
    void setSdkKey(std::string_view key) { sdkKey_ = key; }
    const std::string& sdkKey() const { return sdkKey_; }
    void initialize();
    bool initialized() const { return initialized_; }
    Ads::Events& events(Kind kind) { return events_[int(kind)]; }
    void load(Kind kind, std::string_view adUnitId);
    bool isReady(Kind kind, std::string_view adUnitId) const;
    void show(Kind kind, std::string_view adUnitId);

    void earlyUpdate() override;

  private:
    enum class State { None, Loading, Ready, Showing };
    enum class Event {
        Initialized,
        Loaded,
        LoadFailed,
        Displayed,
        DisplayFailed,
        Clicked,
        Hidden,
        RevenuePaid,
        RewardReceived
    };
    struct Pending {
        int due;
        long seq;
        Kind kind;
        Event event;
        std::string adUnitId;
        Ads::ErrorInfo error;
    };
    struct Failures {
        int count = 0;
        Ads::ErrorInfo error;
    };
    void post(int inFrames, Kind kind, Event event, std::string_view adUnitId,
              Ads::ErrorInfo error = {});
    void deliver(const Pending& p);
    State& state(Kind kind, std::string_view adUnitId);
    State stateOf(Kind kind, std::string_view adUnitId) const;

    std::string sdkKey_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::function<void()> onInitialized_;
    Ads::Events events_[2];
    std::map<std::string, State, std::less<>> units_[2];
    Failures loadFailures_[2], showFailures_[2];
    std::vector<Pending> queue_;
    Showing showing_;
    int frame_ = 0;
    long seq_ = 0;
};

}  // namespace pf
