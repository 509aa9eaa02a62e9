// The game executable: a window by default, headless with --headless (see --help).
#include <cstdio>
#include <string>

#include "app/desktop/Desktop.h"
#include "app/runner/Headless.h"
#include "app/runner/Options.h"

int main(int argc, char** argv) {
    app::ParsedArgs args = app::ParseArgs(argc, argv);
    const std::string program = "game";
    switch (args.action) {
        case app::Action::Error:
            std::fprintf(stderr, "%s: %s\n%s", program.c_str(), args.error.c_str(),
                         app::Usage(program).c_str());
            return app::kExitUsage;
        case app::Action::Help:
            std::fputs(app::Usage(program).c_str(), stdout);
            return 0;
        case app::Action::Classes:
            app::PrintClasses(stdout);
            return 0;
        case app::Action::Run:
            break;
    }
    const app::Options& options = args.options;
    // A headless screenshot still needs GL: the desktop runs it in a hidden window with the
    // fixed step and no sound device.
    if (!options.headless || !options.screenshot.empty()) return app::RunDesktop(options);
    return app::RunHeadless(options);
}
