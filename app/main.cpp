// The game executable: a window by default, headless with --headless (see --help).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Version.h"
#include "app/desktop/Desktop.h"
#include "app/runner/CrashReport.h"
#include "app/runner/Headless.h"
#include "app/runner/Options.h"

namespace {

// "hollow-shift" installed, "game" in the build tree: messages name what the player typed.
std::string programName(const char* argv0) {
    std::string name = argv0 && *argv0 ? argv0 : "game";
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Tells of the last run's crash, if any, and arms the report of this one.
void watchForCrashes() {
    const std::string report =
        app::crash::ReportPath([](const char* name) { return std::getenv(name); });
    if (std::string last = app::crash::TakeLastReport(report); !last.empty())
        std::fprintf(stderr, "%s\n", last.c_str());
    std::string version = std::string("Hollow Shift ") + app::version::project;
    if (*app::version::commit) version += std::string(" (commit ") + app::version::commit + ")";
    app::crash::Arm(report, version);
}

}  // namespace

int main(int argc, char** argv) {
    app::ParsedArgs args = app::ParseArgs(argc, argv);
    const std::string program = programName(argc > 0 ? argv[0] : nullptr);
    switch (args.action) {
        case app::Action::Error:
            std::fprintf(stderr, "%s: %s\n%s", program.c_str(), args.error.c_str(),
                         app::Usage(program).c_str());
            return app::kExitUsage;
        case app::Action::Help:
            std::fputs(app::Usage(program).c_str(), stdout);
            return 0;
        case app::Action::Version:
            // The GNU form, "program (package) version", which the man page is made from.
            std::printf("%s (Hollow Shift) %s\n", program.c_str(), app::version::project);
            if (*app::version::commit) std::printf("commit %s\n", app::version::commit);
            return 0;
        case app::Action::Classes:
            app::PrintClasses(stdout);
            return 0;
        case app::Action::Run:
            break;
    }
    watchForCrashes();
    const app::Options& options = args.options;
    // A headless screenshot still needs GL: the desktop runs it in a hidden window with the
    // fixed step and no sound device.
    if (!options.headless || !options.screenshot.empty()) return app::RunDesktop(options);
    return app::RunHeadless(options);
}
