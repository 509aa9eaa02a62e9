// The browser's game: the page starts a run when the player presses Play (browsers allow
// sound, fullscreen and pointer lock only after a gesture), the browser calls one frame at a
// time, and a run that ends (the main menu's Exit, the last screen's quit) returns to the
// page's title card. Preferences live in IndexedDB, copied there after each save.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/Desktop.h"
#include "app/runner/GameRun.h"
#include "app/runner/Options.h"
#include "engine/prefs/PrefsStore.h"

namespace {

struct WebRun {
    app::Options options;
    std::unique_ptr<app::DesktopGame> game;
};

WebRun* current = nullptr;

void endRun() {
    const int code = current->game->finish();
    delete current;
    current = nullptr;
    EM_ASM({ Module.runEnded($0); }, code);
}

// Steps frames until one is drawn: one picture for the browser each time it asks.
void oneFrame(void*) {
    if (!current) return;
    do {
        if (!current->game->frame()) {
            emscripten_cancel_main_loop();
            endRun();
            return;
        }
    } while (!current->game->drewLastFrame());
}

}  // namespace

// The page's arguments, one a line, as the command line takes them. 0 when the run began,
// else the exit code (the reason is on the console and, through runEnded, on the page).
extern "C" EMSCRIPTEN_KEEPALIVE int hs_play(const char* argumentLines) {
    if (current) return app::kExitUsage;
    std::vector<std::string> words{"game"};
    std::istringstream in(argumentLines ? argumentLines : "");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) words.push_back(line);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    app::ParsedArgs args = app::ParseArgs(int(argv.size()), argv.data());
    if (args.action != app::Action::Run) {
        std::fprintf(stderr, "game: %s\n", args.error.empty() ? "not a run" : args.error.c_str());
        EM_ASM({ Module.runEnded($0); }, app::kExitUsage);
        return app::kExitUsage;
    }
    current = new WebRun{args.options, nullptr};
    current->game = std::make_unique<app::DesktopGame>(current->options);
    if (!current->game->start()) {
        const int code = current->game->finish();
        delete current;
        current = nullptr;
        EM_ASM({ Module.runEnded($0); }, code);
        return code;
    }
    // The browser's own frame rate (requestAnimationFrame); the run goes on after this
    // returns.
    emscripten_set_main_loop_arg(oneFrame, nullptr, 0, 0);
    return 0;
}

int main() {
    // A save is whole in the in-memory file system once renamed; copying it out is one
    // IndexedDB transaction, so a tab closed meanwhile keeps the old file or the new one.
    pf::Prefs::setAfterSave([](const std::string&) { EM_ASM({ Module.syncPrefs(); }); });
    EM_ASM({ Module.gameReady(); });
    return 0;
}
