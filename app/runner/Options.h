// What the command line asks for; shared by the headless runner and the desktop front end.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool touch = false;  // a phone: touch controls (in a window the mouse is a finger)
    std::string scene = "MainMenu";
    bool sceneGiven = false;  // --scene was on the command line
    std::string script;       // input script to play, empty for none
    float dt = 1.f / 60.f;    // fixed step of headless runs
    long maxFrames = -1;      // -1 = until the script or the game ends
    std::string log = "-";    // file path, or "-" for stdout
    bool logGiven = false;    // --log was on the command line
    bool storyLog = false;    // --story-log: a readable account of the play on stdout
    uint64_t seed = 1;
    std::string prefs;       // preference file; empty = the user's config folder
    std::string record;      // desktop: write the session as an input script
    std::string screenshot;  // write a PNG of frame `atFrame`
    std::string audioOut;    // headless: write the run's sound here as a WAV
    long atFrame = -1;
    bool framesStats = false;  // print frame-time percentiles at exit
    // --draw-every: a window playing a script draws only every Nth frame (and the first, and
    // a shot's); the game still steps every frame. Slow GL (software WebGL) plays it faster.
    long drawEvery = 1;
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string contentDir;   // default: content/ beside the executable's folder
    std::string cacheDir;     // --cache: nav meshes, sounds; empty = the user's cache folder
    std::string ads = "sim";  // the advertising SDK and how it behaves (see --help)
    std::string adsConfig;    // file of advert settings; empty = $HS_ADS_CONFIG, if set
    int quality = -1;         // --quality: this run's preset index, whatever the settings say
    bool monkey = false;      // --monkey: random hands through every story scene (headless)
    double minutes = 1;       // --minutes: game time the monkey plays
    double stall = 30;        // --stall: game seconds in one scene before the monkey moves on
};

// What to do once the command line is read.
enum class Action { Run, Help, Version, Classes, Error };

struct ParsedArgs {
    Action action = Action::Run;
    Options options;
    std::string error;  // for Action::Error: what was wrong, one line
};

// One command-line option: how --help shows it and how its value is read. The table is the one
// place an option is listed, parsed and described (the manual page is made from --help).
struct OptionRow {
    std::string_view flag;   // "--dt"
    std::string_view value;  // what --help calls its value ("SECONDS"); "" when it takes none
    std::string_view help;   // what it does, for --help
    // Reads the value (empty for an option without one) into the options; false with `why`,
    // the whole message, when the value is bad. Null for an option that only picks `action`.
    bool (*apply)(std::string_view value, Options& o, std::string& why) = nullptr;
    Action action = Action::Run;  // Help and Version end the reading at once
    std::string_view alias = "";  // "-h"
};

// Every option, in the order --help lists them.
std::span<const OptionRow> OptionRows();

// Reads argv (argv[0] is the program). Flags take "--flag value" or "--flag=value".
ParsedArgs ParseArgs(int argc, const char* const* argv);
// The --help text.
std::string Usage(const std::string& program);

// The game's folder for what it writes about its runs (the log, a crash report):
// $XDG_STATE_HOME/HollowShift/, else ~/.local/state/HollowShift/; "" when neither is known.
// `env` reads an environment variable (null when unset).
std::string StateFolder(const std::function<const char*(const char*)>& env);

// Where the log of a run goes: what --log names, else "-" (standard output), except for a
// player's window run (`interactive`), whose log is game.log in the state folder
// ($XDG_STATE_HOME, else ~/.local/state, then HollowShift). "-" when no folder is known.
// `env` reads an environment variable (null when unset).
std::string LogFileFor(const Options& o, bool interactive,
                       const std::function<const char*(const char*)>& env);

// Where baked nav meshes and rendered sounds are kept between runs: what --cache names ("none":
// nowhere), else HollowShift in the cache folder ($XDG_CACHE_HOME, else ~/.cache); "" when none is
// known.
std::string CacheFolderFor(const Options& o, const std::function<const char*(const char*)>& env);

// Without --scene the game starts at the first scene of the story's list. Returns the name to
// load.
std::string StartScene(const Options& o, const std::vector<std::string>& story);

}  // namespace app
