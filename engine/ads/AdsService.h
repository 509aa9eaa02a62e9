// The simulated advertising SDK behind platform/ads.h. No network: a load finds an advert
// (or not, by the fill rate) after a latency; a shown advert stays up until it closes after
// its duration, or until the player closes it in a window. Every result arrives as an event in
// a later frame, on the game thread before the scripts' Update. Seeded, so a run repeats.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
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

    // How the simulated network behaves. Seconds are real (unscaled) time: a paused game
    // does not hold the SDK.
    struct Settings {
        float fill = 1;            // chance that a load finds an advert, 0..1
        float latency = 0;         // seconds from a load request to its result
        float duration = 5;        // seconds an advert stays up before it closes itself
        float closeAfter = 3;      // seconds before a window shows the close control
        bool closesItself = true;  // false in a window: the player closes it
        int failLoads = 0;         // the first loads of each kind find nothing, whatever the fill
        int failShows = 0;         // the first shows of each kind fail to display
        uint64_t seed = 1;
    };
    // Reads "sim" or "sim:fill=0.5,latency=1.5s,seed=3,fail=5,showfail=1,duration=4s".
    // False, with `error` saying what is wrong, for anything else.
    static bool ParseSettings(std::string_view text, Settings& out, std::string& error);
    void configure(const Settings& s);
    const Settings& settings() const { return settings_; }

    // Settings given outside the scene, by field name (see Ads::Setting). The file is JSON:
    // {"sdkKey": "...", "InterAdUnitId": "...", "RewardedAdUnitId": "..."}.
    bool loadSettingsFile(const std::string& path, std::string& error);
    // The same from text; `source` names it in errors ("the settings file x.json").
    bool readSettings(std::string_view text, const std::string& source, std::string& error);
    std::string setting(std::string_view name) const;

    // Frames (at least 1) before a result, on top of the seconds above; tests count them.
    int initFrames = 1;  // until the SDK-initialised callback
    int loadFrames = 1;  // from a load request to loaded (or load failed)
    int showFrames = 1;  // an advert's least time on screen, from shown to hidden

    // Test hooks: the next `count` loads (or shows) of a kind fail with `error`.
    void failNextLoads(Kind kind, int count, Ads::ErrorInfo error = {204, "No fill"});
    void failNextShows(Kind kind, int count, Ads::ErrorInfo error = {-23, "Display failed"});
    bool click(Kind kind);  // the player taps the advert on screen; false if none is up
    bool close();           // the player closes the advert on screen; false if none is up

    // What is on screen now, for the desktop to draw over the game; null when nothing.
    struct Showing {
        Kind kind;
        std::string adUnitId;
        double shownAt = 0;  // unscaled time
    };
    const Showing* showing() const { return showing_.adUnitId.empty() ? nullptr : &showing_; }
    // Seconds the advert on screen has been up.
    double showingFor() const;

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
        int dueFrame;
        double dueTime;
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
    void post(int inFrames, double inSeconds, Kind kind, Event event, std::string_view adUnitId,
              Ads::ErrorInfo error = {});
    void deliver(const Pending& p);
    bool draw(float chance);  // true with the given chance, from the seeded stream
    State& state(Kind kind, std::string_view adUnitId);
    State stateOf(Kind kind, std::string_view adUnitId) const;
    double now() const;

    Settings settings_;
    std::mt19937_64 random_{1};
    std::map<std::string, std::string, std::less<>> given_;  // settings from the file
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

// A short form of a key or id for the log, never the whole of it.
std::string MaskedForLog(std::string_view secret);

}  // namespace pf
