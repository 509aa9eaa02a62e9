// The main of the benchmark programs that play content. The content folder is found as the
// game finds it (`--content DIR`, else the content beside the program's folder) and made the
// run's content root, so a program runs the same from any working folder. A missing content
// folder, or a benchmark that cannot find the scene it measures, fails the whole run (exit 1)
// instead of being skipped quietly.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

const std::string& contentFolder();  // absolute
// Stops the benchmark with `why` and makes the program exit 1.
void fail(benchmark::State& state, const std::string& why);
// Makes the program exit 1, printing `why` at the end; the benchmark's figures are still
// reported. A later call with the same `key` (the same benchmark run again for more
// iterations) replaces the earlier message.
void failRun(const std::string& key, const std::string& why);
// For benchmarks registered by hand: called once the arguments are known, before any runs.
using Registrar = void (*)();
int main(int argc, char** argv, Registrar registerMore = nullptr);

}  // namespace bench

#define PF_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return bench::main(argc, argv); }
