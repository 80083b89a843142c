// What the benchmark programs share: the one-memcpy floor every figure is set beside, the
// reporter that keeps the best of the repetitions, and the default flags.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// One memcpy of the 800 x 600 RGB565 back buffer: the least any frame costs to hand on.
inline void MemcpyFloor(benchmark::State& state) {
    const size_t bytes = size_t(800) * 600 * sizeof(uint16_t);
    std::vector<uint16_t> from(bytes / 2, 1), to(bytes / 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// Keeps the per-iteration real time of every run and the counters, to print the ratios.
class TCollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> Micros;
    std::map<std::string, std::map<std::string, double>> Counters;
    std::map<std::string, std::string> Errors;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                Errors[name] = run.error_message;
                continue;
            }
            Micros[name].push_back(run.GetAdjustedRealTime() *
                                   (1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit)));
            for (const auto& [key, counter] : run.counters)
                Counters[name][key] = counter.value;
        }
    }
    // The best of the repetitions: the least disturbed by the rest of the machine.
    double Best(const std::string& name) const {
        auto it = Micros.find(name);
        if (it == Micros.end() || it->second.empty())
            return -1;
        return *std::min_element(it->second.begin(), it->second.end());
    }
};

// Prints what every program prints after its runs: an "error" line for each failed benchmark
// and a "time NAME_us" line with the best repetition of each.
inline void PrintErrorsAndTimes(const TCollectingReporter& reporter) {
    std::printf("\n");
    for (const auto& [name, error] : reporter.Errors)
        std::printf("error %s: %s\n", name.c_str(), error.c_str());
    for (const auto& [name, times] : reporter.Micros)
        std::printf("time %s_us: %.2f\n", name.c_str(), reporter.Best(name));
}

// "ratio LABEL: A/B", when both were measured (neither is 0 or below).
inline void PrintRatioOf(const char* label, double a, double b) {
    if (a > 0 && b > 0)
        std::printf("ratio %s: %.3f\n", label, a / b);
}

// "ratio LABEL: A/B" of the best repetitions, when both ran.
inline void PrintRatio(const TCollectingReporter& reporter, const char* label, const std::string& a,
                       const std::string& b) {
    PrintRatioOf(label, reporter.Best(a), reporter.Best(b));
}

// Reads the command line over the defaults: repetitions in random order, so that a busy moment
// of the machine falls on all the figures alike; flags given on the command line come later and
// win. False when a flag is unknown.
inline bool InitializeBenchmarks(int& argc, char**& argv) {
    static std::vector<std::string> defaults = {"--benchmark_repetitions=5",
                                                "--benchmark_min_time=0.3",
                                                "--benchmark_enable_random_interleaving=true"};
    static std::vector<char*> args;
    args.assign(1, argv[0]);
    for (std::string& d : defaults)
        args.push_back(d.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}
