#include "engine/ads/AdsService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"

namespace pf {

PF_REGISTER_SYSTEM(AdsService, 70);

namespace {

const char* kindName(AdsService::Kind k) {
    return k == AdsService::Kind::Interstitial ? "interstitial" : "rewarded";
}

// Handlers a script attached before any SDK existed still need somewhere to live.
Ads::Events g_looseEvents[2];
bool g_warnedNoSdk = false;  // said once per run
PF_PROCESS_RESET([] {
    for (Ads::Events& e : g_looseEvents) e = Ads::Events{};
    g_warnedNoSdk = false;
});

}  // namespace

AdsService* AdsService::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<AdsService>() : nullptr;
}

void AdsService::failNextLoads(Kind kind, int count, Ads::ErrorInfo error) {
    loadFailures_[int(kind)] = {std::max(0, count), std::move(error)};
}

void AdsService::failNextShows(Kind kind, int count, Ads::ErrorInfo error) {
    showFailures_[int(kind)] = {std::max(0, count), std::move(error)};
}

bool AdsService::click(Kind kind) {
    if (!showing() || showing_.kind != kind) return false;
    post(1, kind, Event::Clicked, showing_.adUnitId);
    return true;
}

void AdsService::setInitializedCallback(std::function<void()> callback) {
    onInitialized_ = std::move(callback);
}

void AdsService::initialize() {
    if (sdkKey_.empty()) {
        Debug::LogError("[ads] cannot initialise: no SDK key set");
        return;
    }
    initializing_ = true;
    post(initFrames, Kind::Interstitial, Event::Initialized, {});
}

AdsService::State& AdsService::state(Kind kind, std::string_view adUnitId) {
    auto& units = units_[int(kind)];
    auto it = units.find(adUnitId);
    if (it == units.end()) it = units.emplace(std::string(adUnitId), State::None).first;
    return it->second;
}

AdsService::State AdsService::stateOf(Kind kind, std::string_view adUnitId) const {
    auto& units = units_[int(kind)];
    auto it = units.find(adUnitId);
    return it == units.end() ? State::None : it->second;
}

void AdsService::load(Kind kind, std::string_view adUnitId) {
    if (adUnitId.empty()) {
        post(1, kind, Event::LoadFailed, adUnitId, {-5603, "No ad unit id"});
        return;
    }
    if (!initialized_ && !initializing_) {
        post(1, kind, Event::LoadFailed, adUnitId, {-5601, "SDK not initialised"});
        return;
    }
    State& s = state(kind, adUnitId);
    if (s != State::None) return;  // already loading, ready or on screen
    s = State::Loading;
    Failures& f = loadFailures_[int(kind)];
    if (f.count > 0) {
        --f.count;
        post(loadFrames, kind, Event::LoadFailed, adUnitId, f.error);
    } else {
        post(loadFrames, kind, Event::Loaded, adUnitId);
    }
}

bool AdsService::isReady(Kind kind, std::string_view adUnitId) const {
    return stateOf(kind, adUnitId) == State::Ready;
}

void AdsService::show(Kind kind, std::string_view adUnitId) {
    State& s = state(kind, adUnitId);
    Failures& f = showFailures_[int(kind)];
    if (s != State::Ready || showing()) {
        post(1, kind, Event::DisplayFailed, adUnitId,
             showing() ? Ads::ErrorInfo{-23, "Another advert is showing"}
                       : Ads::ErrorInfo{-24, "No advert is ready"});
        return;
    }
    if (f.count > 0) {
        --f.count;
        s = State::None;  // the loaded advert is spent
        post(1, kind, Event::DisplayFailed, adUnitId, f.error);
        return;
    }
    s = State::Showing;
    showing_ = {kind, std::string(adUnitId)};
    Debug::Log(std::string("[ads] ") + kindName(kind) + " shown " + std::string(adUnitId));
    post(1, kind, Event::Displayed, adUnitId);
    if (kind == Kind::Rewarded) {
        post(1, kind, Event::RevenuePaid, adUnitId);
        post(showFrames, kind, Event::RewardReceived, adUnitId);
    }
    post(showFrames, kind, Event::Hidden, adUnitId);
}

void AdsService::post(int inFrames, Kind kind, Event event, std::string_view adUnitId,
                      Ads::ErrorInfo error) {
    Pending p{frame_ + std::max(1, inFrames), seq_++,          kind, event,
              std::string(adUnitId),          std::move(error)};
    auto at =
        std::upper_bound(queue_.begin(), queue_.end(), p, [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
    queue_.insert(at, std::move(p));
}

void AdsService::earlyUpdate() {
    ++frame_;
    // Handlers may load or show again; what they post lands in a later frame.
    while (!queue_.empty() && queue_.front().due <= frame_) {
        Pending p = std::move(queue_.front());
        queue_.erase(queue_.begin());
        deliver(p);
    }
}

void AdsService::deliver(const Pending& p) {
    Ads::Events& ev = events_[int(p.kind)];
    const Ads::AdInfo info{p.adUnitId, "Simulated", p.kind == Kind::Rewarded ? 0.01 : 0.005};
    switch (p.event) {
        case Event::Initialized:
            initialized_ = true;
            initializing_ = false;
            if (onInitialized_) onInitialized_();
            return;
        case Event::Loaded:
            if (stateOf(p.kind, p.adUnitId) != State::Loading) return;
            state(p.kind, p.adUnitId) = State::Ready;
            if (ev.loaded) ev.loaded(p.adUnitId, info);
            return;
        case Event::LoadFailed:
            if (!p.adUnitId.empty() && stateOf(p.kind, p.adUnitId) == State::Loading)
                state(p.kind, p.adUnitId) = State::None;
            if (ev.loadFailed) ev.loadFailed(p.adUnitId, p.error);
            return;
        case Event::Displayed:
            if (ev.displayed) ev.displayed(p.adUnitId, info);
            return;
        case Event::DisplayFailed:
            if (ev.displayFailed) ev.displayFailed(p.adUnitId, p.error, info);
            return;
        case Event::Clicked:
            if (ev.clicked) ev.clicked(p.adUnitId, info);
            return;
        case Event::RevenuePaid:
            if (ev.revenuePaid) ev.revenuePaid(p.adUnitId, info);
            return;
        case Event::RewardReceived:
            if (ev.rewardReceived) ev.rewardReceived(p.adUnitId, Ads::Reward{"Reward", 1}, info);
            return;
        case Event::Hidden:
            state(p.kind, p.adUnitId) = State::None;
            showing_ = {};
            if (ev.hidden) ev.hidden(p.adUnitId, info);
            return;
    }
}

// ---- platform/ads.h ----

namespace {

AdsService* sdk() {
    AdsService* a = AdsService::current();
    if (!a) {
        if (!g_warnedNoSdk && Engine::currentOrNull()) {
            g_warnedNoSdk = true;
            Debug::LogError("[ads] no AdsService is running; adverts are off");
        }
    }
    return a;
}

}  // namespace

void Ads::SetInitializedCallback(std::function<void()> callback) {
    if (AdsService* a = sdk()) a->setInitializedCallback(std::move(callback));
}

void Ads::SetSdkKey(std::string_view key) {
    if (AdsService* a = sdk()) a->setSdkKey(key);
}

void Ads::Initialize() {
    if (AdsService* a = sdk()) a->initialize();
}

Ads::Events& Ads::interstitialEvents() {
    AdsService* a = sdk();
    return a ? a->events(AdsService::Kind::Interstitial) : g_looseEvents[0];
}

Ads::Events& Ads::rewardedEvents() {
    AdsService* a = sdk();
    return a ? a->events(AdsService::Kind::Rewarded) : g_looseEvents[1];
}

void Ads::LoadInterstitial(std::string_view adUnitId) {
    if (AdsService* a = sdk()) a->load(AdsService::Kind::Interstitial, adUnitId);
}

bool Ads::IsInterstitialReady(std::string_view adUnitId) {
    AdsService* a = sdk();
    return a && a->isReady(AdsService::Kind::Interstitial, adUnitId);
}

void Ads::ShowInterstitial(std::string_view adUnitId) {
    if (AdsService* a = sdk()) a->show(AdsService::Kind::Interstitial, adUnitId);
}

void Ads::LoadRewarded(std::string_view adUnitId) {
    if (AdsService* a = sdk()) a->load(AdsService::Kind::Rewarded, adUnitId);
}

bool Ads::IsRewardedReady(std::string_view adUnitId) {
    AdsService* a = sdk();
    return a && a->isReady(AdsService::Kind::Rewarded, adUnitId);
}

void Ads::ShowRewarded(std::string_view adUnitId) {
    if (AdsService* a = sdk()) a->show(AdsService::Kind::Rewarded, adUnitId);
}

}  // namespace pf
