// One keystroke in a place field: GeoFindPlaces for a 1-, 2-, 4- and
// 8-letter prefix over the whole place database, filling 10 places, beside
// libgeonames' own query for the same prefixes; and the first search of a
// fresh process, with the data loaded by it (cold) or ahead by
// GeoPreparePlaces while a dialog opens.
//
// The first-search figures come from fresh processes: the program runs itself
// with --first-search cold|prepared, which prints the nanoseconds it took.
#include <benchmark/benchmark.h>
#include <geonames.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/geo/pmgeo.h"

namespace {

// Names whose prefixes range from crowded ("sa", "ba") to rare.
const char* const kNames[] = {"Santiago", "Bangalore", "Melbourne", "Kathmandu", "Toronto",
                              "Hamburg",  "Shanghai",  "Lagos",     "Chicago",   "Marseille"};

std::vector<std::string> Prefixes(size_t letters)
{
    std::vector<std::string> prefixes;
    for (const char* name : kNames) prefixes.emplace_back(name, std::min(letters, std::strlen(name)));
    return prefixes;
}

void BM_FindPlaces(benchmark::State& state)
{
    const std::vector<std::string> prefixes = Prefixes(size_t(state.range(0)));
    GEOPLACE places[10];
    GeoFindPlaces("Tokyo", places, 10);  // the data loaded, as after the first keystroke
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GeoFindPlaces(prefixes[i].c_str(), places, 10));
        benchmark::ClobberMemory();
        if (++i == prefixes.size()) i = 0;
    }
}
BENCHMARK(BM_FindPlaces)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// The library's query over every city, for comparison: what a keystroke would
// cost without the index.
void BM_LibraryQuery(benchmark::State& state)
{
    const std::vector<std::string> prefixes = Prefixes(size_t(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        guint length = 0;
        g_autofree gint* indices =
            geonames_query_cities_sync(prefixes[i].c_str(), GEONAMES_QUERY_DEFAULT, &length, nullptr, nullptr);
        benchmark::DoNotOptimize(indices);
        if (++i == prefixes.size()) i = 0;
    }
}
BENCHMARK(BM_LibraryQuery)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// Runs this program afresh for one first search; its time in nanoseconds, -1
// when the run failed.
double FirstSearchNanoseconds(const char* mode)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char self[] = "/proc/self/exe", option[] = "--first-search";
    std::string modeArg = mode;
    char* argv[] = {self, option, modeArg.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double ns = -1;
    if (std::FILE* child = fdopen(fds[0], "r")) {
        if (std::fscanf(child, "%lf", &ns) != 1) ns = -1;
        std::fclose(child);
    } else {
        close(fds[0]);
    }
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || status != 0) return -1;
    return ns;
}

void FirstSearch(benchmark::State& state, const char* mode)
{
    for (auto _ : state) {
        const double ns = FirstSearchNanoseconds(mode);
        if (ns < 0) {
            state.SkipWithError("the child run failed");
            return;
        }
        state.SetIterationTime(ns / 1e9);
    }
}
BENCHMARK_CAPTURE(FirstSearch, cold, "cold")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstSearch, prepared, "prepared")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstSearch, prepare_call, "prepare-call")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);

// In the child: the time of one call, printed in nanoseconds.
int RunFirstSearch(const char* mode)
{
    using Clock = std::chrono::steady_clock;
    GEOPLACE places[10];
    Clock::time_point start;
    if (!std::strcmp(mode, "prepare-call")) {
        start = Clock::now();
        GeoPreparePlaces();
    } else {
        if (!std::strcmp(mode, "prepared")) {
            GeoPreparePlaces();
            // A dialog takes about this long to open and to get its first keystroke.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        start = Clock::now();
        GeoFindPlaces("sa", places, 10);
    }
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    std::printf("%lld\n", static_cast<long long>(ns));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && !std::strcmp(argv[1], "--first-search")) return RunFirstSearch(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
