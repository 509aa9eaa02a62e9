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
// Help text wraps here, and starts at this column after its option.
constexpr size_t kHelpWidth = 80, kHelpColumn = 22;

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

// A value the option keeps as written: "" when it may be empty, else what an empty one lacks.
template <std::string Options::*member>
bool text(std::string_view v, Options& o, std::string&) {
    o.*member = std::string(v);
    return true;
}
template <std::string Options::*member>
bool path(std::string_view v, Options& o, std::string& why, const char* wants) {
    if (v.empty()) {
        why = wants;
        return false;
    }
    o.*member = std::string(v);
    return true;
}

bool wrong(std::string& why, std::string message, std::string_view v) {
    why = std::move(message) + ": " + std::string(v);
    return false;
}

// Every option, in the order --help lists them. A row's `apply` reads its value into the
// options, or says what is wrong with it.
const OptionRow kOptions[] = {
    {"--headless", "", "no window, no sound device; fixed time step",
     [](std::string_view, Options& o, std::string&) { return o.headless = true; }},
    {"--scene", "NAME",
     "the scene to start in (default: the first of the story's scenes in content/story.json, "
     "\"MainMenu\")",
     [](std::string_view v, Options& o, std::string& why) {
         if (!path<&Options::scene>(v, o, why, "--scene needs a scene name")) return false;
         return o.sceneGiven = true;
     }},
    {"--script", "FILE", "play an input script (see content/scripts/README.md)",
     text<&Options::script>},
    {"--dt", "SECONDS", "headless time step, 0.001 to 0.2 (default 0.016667)",
     [](std::string_view v, Options& o, std::string& why) {
         // Longer frames make the story's timed steps jump (the restaurant visit still plays
         // at 1/5 s); shorter ones never add up to a wait of whole seconds.
         if (parseNumber(v, o.dt) && o.dt >= kMinDt && o.dt <= kMaxDt) return true;
         return wrong(why, "--dt wants seconds per frame from 0.001 (1/1000) to 0.2 (1/5)", v);
     }},
    {"--max-frames", "N", "stop after N frames",
     [](std::string_view v, Options& o, std::string& why) {
         if (parseNumber(v, o.maxFrames) && o.maxFrames >= 0) return true;
         return wrong(why, "--max-frames wants a whole number of frames, 0 or more", v);
     }},
    {"--log", "FILE|-",
     "where the log goes (default - : standard output; a window run without a script: game.log "
     "in the state folder)",
     [](std::string_view v, Options& o, std::string& why) {
         if (!path<&Options::log>(v, o, why, "--log wants a file path or -")) return false;
         return o.logGiven = true;
     }},
    {"--story-log", "",
     "print a readable account of the play instead (scenes, lines of dialogue with their "
     "speaker, prompts used, in play time); the raw log then goes only where --log says, and "
     "--log - shows it instead",
     [](std::string_view, Options& o, std::string&) { return o.storyLog = true; }},
    {"--seed", "N", "seed of the game's random numbers (default 1)",
     [](std::string_view v, Options& o, std::string& why) {
         if (parseNumber(v, o.seed)) return true;
         return wrong(why, "--seed wants a whole number 0 or more", v);
     }},
    {"--prefs", "FILE", "preference file to read and write", text<&Options::prefs>},
    {"--touch", "", "run as a phone: touch controls (in a window the mouse is a finger)",
     [](std::string_view, Options& o, std::string&) { return o.touch = true; }},
    {"--classes", "", "list every class scene files can use, with fields and steps", nullptr,
     Action::Classes},
    {"--content", "DIR", "content folder (default: content/ beside the game's bin/)",
     text<&Options::contentDir>},
    {"--cache", "DIR|none",
     "where baked nav meshes and rendered sounds are kept between runs (default: HollowShift in "
     "$XDG_CACHE_HOME, else ~/.cache)",
     [](std::string_view v, Options& o, std::string& why) {
         return path<&Options::cacheDir>(v, o, why, "--cache wants a folder, or none");
     }},
    {"--ads", "sim[:K=V,...]",
     "the simulated advert SDK: fill=0..1 (1), latency=1.5s (0), duration=5s, close=3s "
     "(window's close control), fail=N and showfail=N (first loads/shows of each kind fail), "
     "seed=N (1)",
     [](std::string_view v, Options& o, std::string& why) {
         pf::AdsService::Settings unused;
         if (!pf::AdsService::ParseSettings(v, unused, why)) {
             why = "--ads: " + why;
             return false;
         }
         o.ads = std::string(v);
         return true;
     }},
    {"--ads-config", "FILE",
     "advert settings (sdkKey, InterAdUnitId, RewardedAdUnitId) as JSON; default "
     "$HS_ADS_CONFIG; HS_ADS_SDK_KEY, HS_ADS_INTER_UNIT and HS_ADS_REWARDED_UNIT override both",
     [](std::string_view v, Options& o, std::string& why) {
         return path<&Options::adsConfig>(v, o, why, "--ads-config wants a file path");
     }},
    {"--quality", "NAME",
     "draw at this quality preset (\"Very Low\" ... \"Ultra\"), whatever the settings say",
     [](std::string_view v, Options& o, std::string& why) {
         o.quality = -1;
         for (int p = 0; p < QualityPresetCount(); ++p)
             if (v == QualityPresetAt(p).name) o.quality = p;
         if (o.quality >= 0) return true;
         return wrong(why, "--quality wants one of " + presetNames(), v);
     }},
    {"--record", "FILE",
     "window: write the session as an input script (not with --headless or "
     "--script)",
     text<&Options::record>},
    {"--audio-out", "FILE", "write the sound of a headless run as a WAV (48 kHz, stereo, 16-bit)",
     [](std::string_view v, Options& o, std::string& why) {
         return path<&Options::audioOut>(v, o, why, "--audio-out wants a file path");
     }},
    {"--screenshot", "FILE", "write a PNG of frame --at-frame N (window)",
     text<&Options::screenshot>},
    {"--at-frame", "N", "the frame --screenshot writes, counted from 1 as the log counts them",
     [](std::string_view v, Options& o, std::string& why) {
         // Frames count from 1, as the log's frame numbers do.
         if (parseNumber(v, o.atFrame) && o.atFrame >= 1) return true;
         return wrong(why, "--at-frame wants a frame number, 1 or more", v);
     }},
    {"--width", "W", "window width in pixels (1280)",
     [](std::string_view v, Options& o, std::string& why) {
         if (parseNumber(v, o.width) && o.width >= 16 && o.width <= 16384) return true;
         return wrong(why, "--width wants pixels between 16 and 16384", v);
     }},
    {"--height", "H", "window height in pixels (720)",
     [](std::string_view v, Options& o, std::string& why) {
         if (parseNumber(v, o.height) && o.height >= 16 && o.height <= 16384) return true;
         return wrong(why, "--height wants pixels between 16 and 16384", v);
     }},
    {"--fullscreen", "", "start in fullscreen (F11 or Alt+Enter toggles it)",
     [](std::string_view, Options& o, std::string&) { return o.fullscreen = true; }},
    {"--frame-stats", "", "print frame-time percentiles at exit",
     [](std::string_view, Options& o, std::string&) { return o.framesStats = true; }},
    {"--draw-every", "N",
     "window playing a --script: draw only every Nth frame (and the first and a screenshot's); "
     "the game still steps every frame",
     [](std::string_view v, Options& o, std::string& why) {
         if (parseNumber(v, o.drawEvery) && o.drawEvery >= 1) return true;
         return wrong(why, "--draw-every wants a whole number of frames, 1 or more", v);
     }},
    {"--monkey", "",
     "soak run (with --headless): random keys, pointer, fingers, on-screen stick, buttons and "
     "menu choices through every story scene in turn; a scene with no change for --stall game "
     "seconds gives way to the next; ends after --minutes game minutes with 0, or at the first "
     "error line with 1; --seed N picks the run (the same seed plays the same run)",
     [](std::string_view, Options& o, std::string&) { return o.monkey = true; }},
    {"--minutes", "M", "game minutes a --monkey run plays (1)",
     [](std::string_view v, Options& o, std::string& why) {
         if (parseNumber(v, o.minutes) && o.minutes > 0) return true;
         return wrong(why, "--minutes wants a number of game minutes above 0", v);
     }},
    {"--stall", "S", "game seconds --monkey gives a scene with nothing new (30)",
     [](std::string_view v, Options& o, std::string& why) {
         if (parseNumber(v, o.stall) && o.stall > 0) return true;
         return wrong(why, "--stall wants a number of game seconds above 0", v);
     }},
    {"--version", "", "the game's version and the commit it was built from", nullptr,
     Action::Version},
    {"--help", "", "this text", nullptr, Action::Help, "-h"},
};

const OptionRow* findOption(std::string_view arg) {
    for (const OptionRow& row : kOptions)
        if (arg == row.flag || (!row.alias.empty() && arg == row.alias)) return &row;
    return nullptr;
}

// Options that cannot go together, once all are read; "" when none clash.
std::string clash(const Options& o) {
    // A recording is what the player's hands did in a window; a headless run has no hands and
    // a script's input is not the player's, so either would write a script of waits only.
    if (!o.record.empty() && o.headless)
        return "--record records a player in a window; it cannot be used with --headless";
    if (!o.record.empty() && !o.script.empty())
        return "--record records a player in a window; it cannot be used with --script (the "
               "script itself is the recording)";
    // Nothing else ends a run at the shot, and a shot after the last frame is never taken.
    if (!o.screenshot.empty() && o.atFrame < 0)
        return "--screenshot needs --at-frame N: the frame to write";
    if (!o.screenshot.empty() && o.maxFrames >= 0 && o.atFrame > o.maxFrames)
        return "--at-frame " + std::to_string(o.atFrame) + " is after the last frame (" +
               "--max-frames " + std::to_string(o.maxFrames) + ")";
    // The monkey's hands are its own: a script's, or a player's in a window, would fight them.
    if (o.monkey && !o.headless) return "--monkey plays headless: add --headless";
    // A window's sound goes to the speakers, as the player hears it; a headless run's is
    // rendered frame by frame, which is what can be written.
    if (!o.audioOut.empty() && !o.headless)
        return "--audio-out writes the sound of a headless run: add --headless";
    // Frames left undrawn are only right where the game steps at the fixed step anyway; a
    // player's window must show every frame.
    if (o.drawEvery > 1 && o.script.empty())
        return "--draw-every leaves frames undrawn while a script plays: add --script FILE";
    if (o.monkey && !o.script.empty())
        return "--monkey plays without a script: its input is random (give --seed N)";
    return "";
}

// `words` wrapped to the help's width, each line after the first indented to its column.
std::string wrapHelp(std::string_view words) {
    std::string out, line;
    auto flush = [&] {
        if (!out.empty()) out += std::string(kHelpColumn, ' ');
        out += line + "\n";
        line.clear();
    };
    while (!words.empty()) {
        size_t cut = words.find(' ');
        std::string_view word = words.substr(0, cut);
        words = cut == std::string_view::npos ? std::string_view() : words.substr(cut + 1);
        if (!line.empty() && kHelpColumn + line.size() + 1 + word.size() > kHelpWidth) flush();
        line += (line.empty() ? "" : " ") + std::string(word);
    }
    flush();
    return out;
}

}  // namespace

std::span<const OptionRow> OptionRows() { return kOptions; }

ParsedArgs ParseArgs(int argc, const char* const* argv) {
    ParsedArgs r;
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
        const OptionRow* row = findOption(arg);
        if (!row) return fail("unknown option " + std::string(arg));
        if (row->action == Action::Help || row->action == Action::Version) {
            r.action = row->action;
            return r;
        }
        if (row->action == Action::Classes) {
            r.action = Action::Classes;
            continue;
        }
        if (row->value.empty() && inlineValue) return fail(std::string(arg) + " takes no value");
        // The value of an option that takes one: inline or the next argument.
        if (!row->value.empty() && !inlineValue) {
            if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
            value = argv[++i];
        }
        std::string why;
        if (!row->apply(value, r.options, why)) return fail(why);
    }
    if (std::string why = clash(r.options); !why.empty()) return fail(why);
    return r;
}

std::string Usage(const std::string& program) {
    std::string out = "Usage: " + program +
                      " [options]\nRuns the game in a window, or headless with a fixed time "
                      "step.\n\n";
    for (const OptionRow& row : kOptions) {
        std::string name = "  " + std::string(row.flag);
        if (!row.alias.empty()) name += ", " + std::string(row.alias);
        if (!row.value.empty()) name += " " + std::string(row.value);
        // A long option keeps two blanks before its words, as the manual page's maker reads them.
        if (name.size() + 2 > kHelpColumn)
            name += "\n" + std::string(kHelpColumn, ' ');
        else
            name.resize(kHelpColumn, ' ');
        out += name + wrapHelp(row.help);
    }
    out += "\nExit codes: 0 done, 1 failed expectation or content error, 2 bad command line.\n";
    return out;
}

std::string StartScene(const Options& o, const std::vector<std::string>& story) {
    // A scene named on the command line wins even if the story does not list it. With an empty
    // story the answer is the option's default, "MainMenu".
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
