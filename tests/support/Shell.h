// Runs a shell command for a test and keeps what it printed and how it ended.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace pf::testing {

struct ShellOutcome {
    int exit = -1;  // -1 when it did not end normally
    std::string said;
};

inline ShellOutcome RunShell(const std::string& command) {
    ShellOutcome o;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) o.said += buffer;
    int status = ::pclose(pipe);
    o.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

}  // namespace pf::testing
