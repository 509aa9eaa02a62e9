#include "engine/ads/AdsService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/ProcessState.h"
#include "platform/charconv.h"

namespace pf {

PF_REGISTER_SYSTEM(AdsService, 70);

namespace {

// For log lines only.
const char* kindName(AdsService::Kind k) {
    return k == AdsService::Kind::Interstitial ? "interstitial" : "rewarded";
}

// Handlers a script attached before any SDK existed still need somewhere to live.
Ads::Events g_looseEvents[2];
bool g_warnedNoSdk = false;  // said once per run
// Both outlive any one engine, so the reset drops handlers left by an earlier run and lets the
// warning be given again.
PF_PROCESS_RESET([] {
    for (Ads::Events& e : g_looseEvents) e = Ads::Events{};
    g_warnedNoSdk = false;
});

// The settings the environment may give, by the field they replace.
struct SettingName {
    std::string_view field;
    const char* env;
};
// These field names are the only keys readSettings accepts, and its error text lists them too, so
// a new entry must be added there as well.
constexpr SettingName kSettings[] = {
    {"sdkKey", "HS_ADS_SDK_KEY"},
    {"InterAdUnitId", "HS_ADS_INTER_UNIT"},
    {"RewardedAdUnitId", "HS_ADS_REWARDED_UNIT"},
};

bool parseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto [end, ec] = pf::fromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// "1.5s", "1500ms" or a bare number of seconds.
bool parseSeconds(std::string_view text, float& out) {
    double scale = 1;
    // "ms" is tested first because "1500ms" ends with "s" too. It becomes 1500 * 0.001 = 1.5.
    if (text.ends_with("ms")) {
        scale = 0.001;
        text.remove_suffix(2);
    } else if (text.ends_with("s")) {
        text.remove_suffix(1);
    }
    double v;
    // Negative times and anything over an hour are refused, and out keeps its old value.
    if (!parseDouble(text, v) || v < 0 || v * scale > 3600) return false;
    out = float(v * scale);
    return true;
}

template <class T>
bool parseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = pf::fromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// A text of 11 characters or fewer is hidden whole, since four of them would give away too much;
// "abcdefghijkl" becomes "abcd****".
std::string MaskedForLog(std::string_view secret) {
    // Enough to tell two settings apart, never enough to use one.
    if (secret.size() < 12) return "****";
    return std::string(secret.substr(0, 4)) + "****";
}

AdsService* AdsService::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<AdsService>() : nullptr;
}

// Reads texts such as "sim:fill=0.5,latency=1500ms", which gives fill 0.5 and latency 1.5 s. Plain
// "sim" keeps the defaults, and a key given twice takes its last value. Work is done on a local
// copy, so out is unchanged on failure.
bool AdsService::ParseSettings(std::string_view text, Settings& out, std::string& error) {
    Settings s;
    if (!text.starts_with("sim")) {
        error = "adverts: only the simulated SDK exists, as sim or sim:key=value,...: " +
                std::string(text);
        return false;
    }
    text.remove_prefix(3);
    if (!text.empty()) {
        // Rejects words that merely begin with sim, such as "simple".
        if (text.front() != ':') {
            error = "adverts: settings follow sim and a colon: sim" + std::string(text);
            return false;
        }
        text.remove_prefix(1);
    }
    // Takes one item up to the next comma on each pass. A trailing comma is accepted, but two
    // commas in a row make an empty key, which is reported as unknown.
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        size_t eq = item.find('=');
        std::string_view key = item.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? "" : item.substr(eq + 1);
        // Always returns false, so a caller can report the error and leave in one statement.
        auto bad = [&](const char* wants) {
            error = "adverts: " + std::string(key) + " wants " + wants + ": " + std::string(item);
            return false;
        };
        double d;
        if (key == "fill") {
            if (!parseDouble(value, d) || d < 0 || d > 1) return bad("a chance from 0 to 1");
            s.fill = float(d);
        } else if (key == "latency") {
            if (!parseSeconds(value, s.latency)) return bad("seconds (1.5s or 1500ms)");
        } else if (key == "duration") {
            if (!parseSeconds(value, s.duration)) return bad("seconds (5s)");
        } else if (key == "close") {
            if (!parseSeconds(value, s.closeAfter)) return bad("seconds (3s)");
        } else if (key == "fail") {
            if (!parseWhole(value, s.failLoads) || s.failLoads < 0)
                return bad("a number of loads, 0 or more");
        } else if (key == "showfail") {
            if (!parseWhole(value, s.failShows) || s.failShows < 0)
                return bad("a number of shows, 0 or more");
        } else if (key == "seed") {
            if (!parseWhole(value, s.seed)) return bad("a whole number 0 or more");
        } else {
            error = "adverts: unknown setting " + std::string(key) +
                    " (fill, latency, duration, close, fail, showfail, seed)";
            return false;
        }
    }
    // Reached only when every item was valid.
    out = s;
    return true;
}

void AdsService::configure(const Settings& s) {
    settings_ = s;
    // Restarts the random stream, so the same seed and the same order of loads give the same
    // fills.
    random_.seed(s.seed);
    // The counts apply to each kind separately: failLoads = 2 fails the next two interstitial
    // loads and the next two rewarded ones. A zero leaves failures set earlier in place.
    for (int k = 0; k < 2; ++k) {
        if (s.failLoads > 0) loadFailures_[k] = {s.failLoads, {204, "No fill"}};
        if (s.failShows > 0) showFailures_[k] = {s.failShows, {-23, "Display failed"}};
    }
}

bool AdsService::loadSettingsFile(const std::string& path, std::string& error) {
    std::string text, why;
    if (ReadRegularFile(path, text, why) != FileRead::Read) {
        error = "adverts: cannot read the settings file " + path +
                (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    return readSettings(text, "the settings file " + path, error);
}

bool AdsService::readSettings(std::string_view text, const std::string& source,
                              std::string& error) {
    // Exceptions are off and comments allowed. Malformed text yields a discarded value, which is
    // not an object, so the check below catches it too.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (!j.is_object()) {
        error = "adverts: " + source + " is not a JSON object";
        return false;
    }
    // Gathered aside and moved in at the end: a bad file leaves the earlier settings as they were,
    // and a good one replaces them all instead of merging.
    std::map<std::string, std::string, std::less<>> given;
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const SettingName& n : kSettings) known = known || n.field == key;
        // Values are never repeated here: they are secrets.
        if (!known) {
            error = "adverts: " + source + " has an unknown key " + key +
                    " (sdkKey, InterAdUnitId, RewardedAdUnitId)";
            return false;
        }
        if (!value.is_string() || value.get<std::string>().empty()) {
            error = "adverts: " + key + " in " + source + " wants a non-empty text";
            return false;
        }
        given[key] = value.get<std::string>();
    }
    given_ = std::move(given);
    return true;
}

// The environment wins over the file. A variable that is set but empty counts as unset, and a name
// found in neither gives an empty string.
std::string AdsService::setting(std::string_view name) const {
    for (const SettingName& n : kSettings) {
        if (n.field != name) continue;
        if (const char* env = std::getenv(n.env); env && *env) return env;
    }
    auto it = given_.find(name);
    return it == given_.end() ? std::string() : it->second;
}

// Replaces any failures still pending for that kind instead of adding to them; a count of 0 or
// less cancels them.
void AdsService::failNextLoads(Kind kind, int count, Ads::ErrorInfo error) {
    loadFailures_[int(kind)] = {std::max(0, count), std::move(error)};
}

void AdsService::failNextShows(Kind kind, int count, Ads::ErrorInfo error) {
    showFailures_[int(kind)] = {std::max(0, count), std::move(error)};
}

// Reports a click on the advert on screen without closing it. Returns false when nothing of that
// kind is showing.
bool AdsService::click(Kind kind) {
    if (!showing() || showing_.kind != kind) return false;
    post(1, 0, kind, Event::Clicked, showing_.adUnitId);
    return true;
}

// Ends the advert early, and a rewarded one still pays. The reward is posted first because Hidden
// clears the Showing state that the reward's delivery requires. The advert counts as showing until
// Hidden is delivered.
bool AdsService::close() {
    if (!showing()) return false;
    if (showing_.kind == Kind::Rewarded)
        post(1, 0, showing_.kind, Event::RewardReceived, showing_.adUnitId);
    post(1, 0, showing_.kind, Event::Hidden, showing_.adUnitId);
    return true;
}

double AdsService::now() const { return Engine::currentOrNull() ? Time::unscaledTime() : 0.0; }

// Seconds since show() accepted the advert, or 0 with none on screen.
double AdsService::showingFor() const { return showing() ? now() - showing_.shownAt : 0.0; }

void AdsService::setInitializedCallback(std::function<void()> callback) {
    onInitialized_ = std::move(callback);
}

void AdsService::initialize() {
    if (sdkKey_.empty()) {
        Debug::LogError("[ads] cannot initialise: no SDK key set");
        return;
    }
    Debug::Log("[ads] initialise, key " + MaskedForLog(sdkKey_));
    // Set at once, so loads asked for before the Initialized event arrives are already accepted.
    initializing_ = true;
    post(initFrames, 0, Kind::Interstitial, Event::Initialized, {});
}

// Adds a None entry for a unit not seen before, where stateOf only looks.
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

bool AdsService::draw(float chance) {
    // 53 bits of the stream: the same on every platform, unlike the standard distributions.
    double u = double(random_() >> 11) * (1.0 / 9007199254740992.0);
    // u is at least 0 and below 1, so a chance of 1 always succeeds and a chance of 0 never does.
    return u < chance;
}

// Refusals are posted like any other result, so the caller hears of them through loadFailed in a
// later update, never from inside this call.
void AdsService::load(Kind kind, std::string_view adUnitId) {
    if (adUnitId.empty()) {
        post(1, 0, kind, Event::LoadFailed, adUnitId, {-5603, "No ad unit id"});
        return;
    }
    if (!initialized_ && !initializing_) {
        post(1, 0, kind, Event::LoadFailed, adUnitId, {-5601, "SDK not initialised"});
        return;
    }
    State& s = state(kind, adUnitId);
    if (s != State::None) return;  // already loading, ready or on screen
    s = State::Loading;
    Debug::Log(std::string("[ads] ") + kindName(kind) + " load " + MaskedForLog(adUnitId));
    Failures& f = loadFailures_[int(kind)];
    // Drawn even when a forced failure will decide the result: every accepted load uses one
    // number, so forced failures don't shift the later fills of a seed.
    bool fills = draw(settings_.fill);
    if (f.count > 0) {
        --f.count;
        // The result waits for both the frame count and the latency, whichever is longer.
        post(loadFrames, settings_.latency, kind, Event::LoadFailed, adUnitId, f.error);
    } else if (!fills) {
        post(loadFrames, settings_.latency, kind, Event::LoadFailed, adUnitId, {204, "No fill"});
    } else {
        post(loadFrames, settings_.latency, kind, Event::Loaded, adUnitId);
    }
}

bool AdsService::isReady(Kind kind, std::string_view adUnitId) const {
    return stateOf(kind, adUnitId) == State::Ready;
}

void AdsService::show(Kind kind, std::string_view adUnitId) {
    State& s = state(kind, adUnitId);
    Failures& f = showFailures_[int(kind)];
    if (s != State::Ready || showing()) {
        post(1, 0, kind, Event::DisplayFailed, adUnitId,
             showing() ? Ads::ErrorInfo{-23, "Another advert is showing"}
                       : Ads::ErrorInfo{-24, "No advert is ready"});
        return;
    }
    if (f.count > 0) {
        --f.count;
        s = State::None;  // the loaded advert is spent
        Debug::Log(std::string("[ads] ") + kindName(kind) + " failed to show " +
                   MaskedForLog(adUnitId));
        post(1, 0, kind, Event::DisplayFailed, adUnitId, f.error);
        return;
    }
    s = State::Showing;
    showing_ = {kind, std::string(adUnitId), now()};
    if (Engine* engine = Engine::currentOrNull()) engine->holdClock(true);  // from the next frame
    Debug::Log(std::string("[ads] ") + kindName(kind) + " shown " + MaskedForLog(adUnitId));
    post(1, 0, kind, Event::Displayed, adUnitId);
    if (kind == Kind::Rewarded) post(1, 0, kind, Event::RevenuePaid, adUnitId);
    if (!settings_.closesItself) return;  // the player closes it
    if (kind == Kind::Rewarded)
        post(showFrames, settings_.duration, kind, Event::RewardReceived, adUnitId);
    post(showFrames, settings_.duration, kind, Event::Hidden, adUnitId);
}

// An event is due no sooner than the next earlyUpdate: posted at frame 10 with inFrames 0, it
// waits for frame 11. With the clock at 2.0 and a delay of 1.5 s it also waits for 3.5.
void AdsService::post(int inFrames, double inSeconds, Kind kind, Event event,
                      std::string_view adUnitId, Ads::ErrorInfo error) {
    queue_.push_back({frame_ + std::max(1, inFrames), now() + std::max(0.0, inSeconds), seq_++,
                      kind, event, std::string(adUnitId), std::move(error)});
}

void AdsService::earlyUpdate() {
    ++frame_;
    const double t = now();
    // Due events in the order they come due, then the order they were posted. Handlers may
    // load or show again; what they post is due a frame later at the soonest.
    auto due = [&](const Pending& p) { return p.dueFrame <= frame_ && p.dueTime <= t + 1e-9; };
    auto sooner = [](const Pending& a, const Pending& b) {
        if (a.dueTime != b.dueTime) return a.dueTime < b.dueTime;
        if (a.dueFrame != b.dueFrame) return a.dueFrame < b.dueFrame;
        return a.seq < b.seq;
    };
    auto firstDue = [&] {
        auto best = queue_.end();
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (due(*it) && (best == queue_.end() || sooner(*it, *best))) best = it;
        return best;
    };
    for (auto it = firstDue(); it != queue_.end(); it = firstDue()) {
        Pending p = std::move(*it);
        queue_.erase(it);
        deliver(p);
    }
    // A full-screen advert stops the game as a phone's own advert view does: the story does
    // not run on (a timed sequence, a chase) behind it, and its sound waits with it.
    if (Engine* engine = Engine::currentOrNull()) engine->holdClock(showing() != nullptr);
}

// Updates the state first and calls the handler last, so a handler sees the new state and may call
// the service again. Unset handlers are skipped.
void AdsService::deliver(const Pending& p) {
    Ads::Events& ev = events_[int(p.kind)];
    const Ads::AdInfo info{p.adUnitId, "Simulated", p.kind == Kind::Rewarded ? 0.01 : 0.005};
    switch (p.event) {
        case Event::Initialized:
            // Both flags are settled before the callback, which is a natural place for the first
            // loads.
            initialized_ = true;
            initializing_ = false;
            if (onInitialized_) onInitialized_();
            return;
        case Event::Loaded:
            // Only a unit still Loading can become Ready.
            if (stateOf(p.kind, p.adUnitId) != State::Loading) return;
            state(p.kind, p.adUnitId) = State::Ready;
            Debug::Log(std::string("[ads] ") + kindName(p.kind) + " loaded " +
                       MaskedForLog(p.adUnitId));
            if (ev.loaded) ev.loaded(p.adUnitId, info);
            return;
        case Event::LoadFailed:
            if (!p.adUnitId.empty() && stateOf(p.kind, p.adUnitId) == State::Loading)
                state(p.kind, p.adUnitId) = State::None;
            Debug::Log(std::string("[ads] ") + kindName(p.kind) + " failed to load " +
                       MaskedForLog(p.adUnitId) + ": " + std::to_string(p.error.code) + " " +
                       p.error.message);
            // Runs for refused loads as well, with the id as it was given, even if empty.
            if (ev.loadFailed) ev.loadFailed(p.adUnitId, p.error);
            return;
        // No state changes here or on DisplayFailed, since show() has already set it.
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
            // After an early close(), the timed reward queued by show() finds the unit no longer
            // Showing and is dropped.
            if (stateOf(p.kind, p.adUnitId) != State::Showing) return;  // closed already
            if (ev.rewardReceived) ev.rewardReceived(p.adUnitId, Ads::Reward{"Reward", 1}, info);
            return;
        case Event::Hidden:
            if (stateOf(p.kind, p.adUnitId) != State::Showing) return;  // closed already
            // Both are cleared before the handler runs, so it can load this unit again or show
            // another that is ready.
            state(p.kind, p.adUnitId) = State::None;
            showing_ = {};
            Debug::Log(std::string("[ads] ") + kindName(p.kind) + " hidden " +
                       MaskedForLog(p.adUnitId));
            if (ev.hidden) ev.hidden(p.adUnitId, info);
            return;
    }
}

// ---- platform/ads.h ----

namespace {

// Returns the running service or null. The error is logged once, and only when an engine exists.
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

std::string Ads::Setting(std::string_view name) {
    // Uses current() instead of sdk(), so reading a setting without a service logs no error.
    if (AdsService* a = AdsService::current()) return a->setting(name);
    // A temporary service has read no file, so only the environment can answer.
    return AdsService().setting(name);  // the environment still counts
}

// Without a service the callback is dropped, not kept for later; the same goes for the key below.
void Ads::SetInitializedCallback(std::function<void()> callback) {
    if (AdsService* a = sdk()) a->setInitializedCallback(std::move(callback));
}

void Ads::SetSdkKey(std::string_view key) {
    if (AdsService* a = sdk()) a->setSdkKey(key);
}

void Ads::Initialize() {
    if (AdsService* a = sdk()) a->initialize();
}

// Returns a reference, so scripts assign their handlers straight into it. Handlers put in the
// loose set are not passed on to a service that starts later.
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

// True from the delivery of the loaded event until the advert is shown or spent; false without a
// service.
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
