#include "app/runner/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/ads/AdsService.h"
#include "engine/postfx/PostFx.h"
#include "platform/charconv.h"

namespace app {

using pf::QualityPresetAt;
using pf::QualityPresetCount;

namespace {

constexpr float kMinDt = 1.f / 1000, kMaxDt = 1.f / 5;

template <class T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = pf::fromChars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// "Very Low", "Low", ... for messages.
std::string presetNames() {
    std::string out;
    for (int i = 0; i < QualityPresetCount(); ++i)
        out += std::string(i ? ", " : "") + "\"" + QualityPresetAt(i).name + "\"";
    return out;
}

}  // namespace

ParsedArgs ParseArgs(int argc, const char* const* argv) {
    ParsedArgs r;
    Options& o = r.options;
    auto fail = [&r](std::string why) {
        r.action = Action::Error;
        r.error = std::move(why);
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool inlineValue = false;
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // The value of a flag that takes one: inline or the next argument.
        auto take = [&](std::string_view& v) {
            if (inlineValue) {
                v = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        auto flag = [&](std::string_view name) {
            if (arg != name) return false;
            return true;
        };
        std::string_view v;
        if (flag("--help") || flag("-h")) {
            r.action = Action::Help;
            return r;
        }
        if (flag("--version")) {
            r.action = Action::Version;
            return r;
        }
        if (flag("--classes")) {
            r.action = Action::Classes;
            continue;
        }
        bool bare = flag("--headless") || flag("--touch") || flag("--fullscreen") ||
                    flag("--frame-stats") || flag("--story-log") || flag("--monkey");
        if (bare) {
            if (inlineValue) return fail(std::string(arg) + " takes no value");
            if (arg == "--headless") o.headless = true;
            if (arg == "--touch") o.touch = true;
            if (arg == "--fullscreen") o.fullscreen = true;
            if (arg == "--frame-stats") o.framesStats = true;
            if (arg == "--story-log") o.storyLog = true;
            if (arg == "--monkey") o.monkey = true;
            continue;
        }
        static constexpr std::string_view kWithValue[] = {
            "--scene",   "--script",  "--dt",      "--max-frames", "--log",
            "--seed",    "--prefs",   "--record",  "--screenshot", "--at-frame",
            "--width",   "--height",  "--content", "--ads",        "--ads-config",
            "--quality", "--minutes", "--stall",   "--cache",      "--audio-out"};
        bool known = false;
        for (std::string_view k : kWithValue) known = known || arg == k;
        if (!known) return fail("unknown option " + std::string(arg));
        if (!take(v)) return fail(std::string(arg) + " needs a value");
        std::string text(v);
        if (arg == "--scene") {
            if (text.empty()) return fail("--scene needs a scene name");
            o.scene = text;
            o.sceneGiven = true;
        } else if (arg == "--script") {
            o.script = text;
        } else if (arg == "--dt") {
            // Longer frames make the story's timed steps jump (the restaurant visit still
            // plays at 1/5 s); shorter ones never add up to a wait of whole seconds.
            if (!parseNumber(v, o.dt) || !(o.dt >= kMinDt && o.dt <= kMaxDt))
                return fail("--dt wants seconds per frame from 0.001 (1/1000) to 0.2 (1/5): " +
                            text);
        } else if (arg == "--max-frames") {
            if (!parseNumber(v, o.maxFrames) || o.maxFrames < 0)
                return fail("--max-frames wants a whole number of frames, 0 or more: " + text);
        } else if (arg == "--log") {
            if (text.empty()) return fail("--log wants a file path or -");
            o.log = text;
            o.logGiven = true;
        } else if (arg == "--seed") {
            if (!parseNumber(v, o.seed))
                return fail("--seed wants a whole number 0 or more: " + text);
        } else if (arg == "--prefs") {
            o.prefs = text;
        } else if (arg == "--record") {
            o.record = text;
        } else if (arg == "--screenshot") {
            o.screenshot = text;
        } else if (arg == "--audio-out") {
            if (text.empty()) return fail("--audio-out wants a file path");
            o.audioOut = text;
        } else if (arg == "--at-frame") {
            // Frames count from 1, as the log's frame numbers do.
            if (!parseNumber(v, o.atFrame) || o.atFrame < 1)
                return fail("--at-frame wants a frame number, 1 or more: " + text);
        } else if (arg == "--width" || arg == "--height") {
            int& dim = arg == "--width" ? o.width : o.height;
            if (!parseNumber(v, dim) || dim < 16 || dim > 16384)
                return fail(std::string(arg) + " wants pixels between 16 and 16384: " + text);
        } else if (arg == "--content") {
            o.contentDir = text;
        } else if (arg == "--cache") {
            if (text.empty()) return fail("--cache wants a folder, or none");
            o.cacheDir = text;
        } else if (arg == "--ads") {
            pf::AdsService::Settings unused;
            std::string why;
            if (!pf::AdsService::ParseSettings(text, unused, why)) return fail("--ads: " + why);
            o.ads = text;
        } else if (arg == "--ads-config") {
            if (text.empty()) return fail("--ads-config wants a file path");
            o.adsConfig = text;
        } else if (arg == "--quality") {
            o.quality = -1;
            for (int p = 0; p < QualityPresetCount(); ++p)
                if (text == QualityPresetAt(p).name) o.quality = p;
            if (o.quality < 0) return fail("--quality wants one of " + presetNames() + ": " + text);
        } else if (arg == "--minutes") {
            if (!parseNumber(v, o.minutes) || !(o.minutes > 0))
                return fail("--minutes wants a number of game minutes above 0: " + text);
        } else if (arg == "--stall") {
            if (!parseNumber(v, o.stall) || !(o.stall > 0))
                return fail("--stall wants a number of game seconds above 0: " + text);
        }
    }
    // A recording is what the player's hands did in a window; a headless run has no hands and
    // a script's input is not the player's, so either would write a script of waits only.
    if (!o.record.empty() && o.headless)
        return fail("--record records a player in a window; it cannot be used with --headless");
    if (!o.record.empty() && !o.script.empty())
        return fail(
            "--record records a player in a window; it cannot be used with --script (the "
            "script itself is the recording)");
    // Nothing else ends a run at the shot, and a shot after the last frame is never taken.
    if (!o.screenshot.empty() && o.atFrame < 0)
        return fail("--screenshot needs --at-frame N: the frame to write");
    if (!o.screenshot.empty() && o.maxFrames >= 0 && o.atFrame > o.maxFrames)
        return fail("--at-frame " + std::to_string(o.atFrame) + " is after the last frame (" +
                    "--max-frames " + std::to_string(o.maxFrames) + ")");
    // The monkey's hands are its own: a script's, or a player's in a window, would fight them.
    if (o.monkey && !o.headless) return fail("--monkey plays headless: add --headless");
    // A window's sound goes to the speakers, as the player hears it; a headless run's is
    // rendered frame by frame, which is what can be written.
    if (!o.audioOut.empty() && !o.headless)
        return fail("--audio-out writes the sound of a headless run: add --headless");
    if (o.monkey && !o.script.empty())
        return fail("--monkey plays without a script: its input is random (give --seed N)");
    return r;
}

std::string Usage(const std::string& program) {
    return "Usage: " + program + R"( [options]
Runs the game in a window, or headless with a fixed time step.

  --headless          no window, no sound device; fixed time step
  --scene NAME        the scene to start in (default: the first of the story's
                      scenes in content/story.json, "MainMenu")
  --script FILE       play an input script (see content/scripts/README.md)
  --dt SECONDS        headless time step, 0.001 to 0.2 (default 0.016667)
  --max-frames N      stop after N frames
  --log FILE|-        where the log goes (default - : standard output; a window run
                      without a script: game.log in the state folder)
  --story-log         print a readable account of the play instead (scenes, lines
                      of dialogue with their speaker, prompts used, in play time);
                      the log then goes only where --log says (--log - : instead)
  --seed N            seed of the game's random numbers (default 1)
  --prefs FILE        preference file to read and write
  --touch             run as a phone: touch controls (in a window the mouse is a finger)
  --classes           list every class scene files can use, with fields and steps
  --content DIR       content folder (default: content/ beside the game's bin/)
  --cache DIR|none    where baked nav meshes and rendered sounds are kept between runs (default:
                      HollowShift in $XDG_CACHE_HOME, else ~/.cache)
  --ads sim[:K=V,...]  the simulated advert SDK: fill=0..1 (1), latency=1.5s (0),
                      duration=5s, close=3s (window's close control), fail=N and
                      showfail=N (first loads/shows of each kind fail), seed=N (1)
  --ads-config FILE   advert settings (sdkKey, InterAdUnitId, RewardedAdUnitId) as
                      JSON; default $HS_ADS_CONFIG; HS_ADS_SDK_KEY, HS_ADS_INTER_UNIT
                      and HS_ADS_REWARDED_UNIT override both
  --quality NAME      draw at this quality preset ("Very Low" ... "Ultra"), whatever the
                      settings say
  --record FILE       window: write the session as an input script (not with
                      --headless or --script)
  --audio-out FILE    write the sound of a headless run as a WAV (48 kHz, stereo, 16-bit)
  --screenshot FILE   write a PNG of frame --at-frame N (window)
  --width W --height H --fullscreen --frame-stats
                      window size and mode; print frame-time percentiles at exit
  --monkey            soak run (with --headless): random keys, pointer, fingers,
                      on-screen stick, buttons and menu choices through every story
                      scene in turn; a scene with no change for --stall game seconds
                      (30) gives way to the next; ends after --minutes game minutes
                      (1) with 0, or at the first error line with 1; --seed N picks
                      the run (the same seed plays the same run)
  --version           the game's version and the commit it was built from
  --help              this text

Exit codes: 0 done, 1 failed expectation or content error, 2 bad command line.
)";
}

std::string StartScene(const Options& o, const std::vector<std::string>& story) {
    if (o.sceneGiven || story.empty()) return o.scene;
    return story.front();
}

std::string CacheFolderFor(const Options& o, const std::function<const char*(const char*)>& env) {
    if (o.cacheDir == "none") return "";
    if (!o.cacheDir.empty()) return o.cacheDir;
    std::string base;
    if (const char* xdg = env("XDG_CACHE_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = env("HOME"); home && *home)
        base = std::string(home) + "/.cache";
    else
        return "";
    if (base.back() != '/') base += '/';
    return base + "HollowShift";
}

std::string StateFolder(const std::function<const char*(const char*)>& env) {
    // The XDG rules ignore a relative value.
    std::string base;
    if (const char* xdg = env("XDG_STATE_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = env("HOME"); home && *home)
        base = std::string(home) + "/.local/state";
    else
        return {};
    if (base.back() != '/') base += '/';
    return base + "HollowShift/";
}

std::string LogFileFor(const Options& o, bool interactive,
                       const std::function<const char*(const char*)>& env) {
    if (o.logGiven || !interactive) return o.log;
    const std::string folder = StateFolder(env);
    return folder.empty() ? "-" : folder + "game.log";
}

}  // namespace app
