// GL tests and benchmarks need a display. When the run has none, the first one to ask starts
// a private Xvfb (the virtual display the project installs) for the rest of the process and
// stops it at exit.
#pragma once

#include <SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pf::testing {

class VirtualDisplay {
  public:
    static VirtualDisplay& get() {
        static VirtualDisplay d;
        return d;
    }
    // "" when a display is there (its own or ours), else why not.
    const std::string& error() const { return error_; }

  private:
    VirtualDisplay() {
        const char* have = std::getenv("DISPLAY");
        if (have && *have && canOpen()) {
            hold();
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            error_ = "no display, and no pipe to start one";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // Goes with the test process, however that ends (a crash runs no destructor).
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() == 1) _exit(0);
            // It tries displays from :0 up and complains about each one in use.
            if (FILE* quiet = std::fopen("/dev/null", "w")) dup2(fileno(quiet), 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2400x1080x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
        close(fds[0]);
        if (n <= 0) {
            error_ = "no display, and Xvfb did not start (is the xvfb package installed?)";
            return;
        }
        std::string display = ":" + std::string(buf, size_t(n));
        while (!display.empty() && (display.back() == '\n' || display.back() == ' '))
            display.pop_back();
        setenv("DISPLAY", display.c_str(), 1);
        if (!canOpen()) {
            error_ = "Xvfb started on " + display + " but no GL window opens there";
            return;
        }
        hold();
    }
    // Keeps the display connection and the GL driver loaded for the whole run, so windows
    // open quickly and the driver's own allocations stay attributable (see the leak rules).
    void hold() {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_LoadLibrary(nullptr);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    static bool canOpen() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return true;
    }
    pid_t pid_ = -1;
    std::string error_;
};

}  // namespace pf::testing
