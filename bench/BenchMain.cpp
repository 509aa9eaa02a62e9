/*
 * Runs a benchmark program from arguments to exit code: main takes out the content option, fixes
 * the content root, hands the remaining arguments to Google Benchmark and runs what is registered.
 * Benchmarks report trouble through fail and failRun, which store messages under a lock, and main
 * prints them after the run and returns 1 if there are any.
 */
#include "bench/BenchMain.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "app/runner/GameRun.h"
#include "engine/core/Content.h"

namespace bench {

namespace {
std::string g_content;
std::mutex g_lock;
std::map<std::string, std::string> g_failures;  // by key, in key order

// The game's default when no --content is given: the content beside the executable's folder.
std::string defaultContent() { return app::ContentNextToExecutable(); }
}  // namespace

// Empty until main has checked the folder, so it is of use only from the registrar or a running
// benchmark.
const std::string& contentFolder() { return g_content; }

void failRun(const std::string& key, const std::string& why) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_failures[key] = why;
}

void fail(benchmark::State& state, const std::string& why) {
    // The message is its own key, so the same reason given twice is listed once. SkipWithError
    // does not leave the benchmark function; the caller must return itself.
    failRun(why, why);
    state.SkipWithError(why.c_str());
}

int main(int argc, char** argv, Registrar registerMore) {
    std::string folder;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        // With no value after it, a final "--content" falls through to rest and is later rejected
        // as unrecognized.
        if (arg == "--content" && i + 1 < argc) {
            folder = argv[++i];
        } else if (arg.rfind("--content=", 0) == 0) {
            folder = arg.substr(std::strlen("--content="));
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (folder.empty()) folder = defaultContent();
    if (folder.empty()) {
        std::fprintf(stderr, "%s: no content folder beside the program (give --content DIR)\n",
                     argv[0]);
        return 1;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec || !std::filesystem::is_directory(absolute / "scenes", ec)) {
        std::fprintf(stderr, "%s: no content folder with scenes at \"%s\" (give --content DIR)\n",
                     argv[0], folder.c_str());
        return 1;
    }
    g_content = absolute.lexically_normal().generic_string();
    // Normalising keeps a trailing slash: "/a/../b/" becomes "/b/", then "/b".
    if (!g_content.empty() && g_content.back() == '/') g_content.pop_back();
    pf::setContentRoot(g_content);

    // Taken before the closing null is added, so that n counts only real arguments.
    int n = int(rest.size());
    rest.push_back(nullptr);
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
    if (registerMore) registerMore();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::lock_guard<std::mutex> hold(g_lock);
    for (const auto& [key, why] : g_failures) std::fprintf(stderr, "FAILED: %s\n", why.c_str());
    if (!g_failures.empty()) {
        std::fprintf(stderr, "%s: %zu benchmark(s) failed\n", argv[0], g_failures.size());
        return 1;
    }
    return 0;
}

}  // namespace bench
