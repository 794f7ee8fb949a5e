// Cost of one clock's conversion per tick: the zone converter against the
// C library's way (set TZ, tzset, localtime_r), twelve clocks taking turns.
// Prints the ratio of the two after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "record/ZoneRule.h"

namespace {

struct Clock {
    const char* rule;  // as the clock holds it
    const char* tz;    // what TZ must hold for the C library to show the same
};

// Twelve clocks of every kind; the OS/2 rules beside the POSIX rules that say the same.
const Clock kClocks[12] = {
    {"UTC0", "UTC0"},
    {"EST5EDT", "EST5EDT,M4.1.0/1,M10.5.0/3"},
    {"CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", "CET-1CES,M3.5.0/2,M10.5.0/4"},
    {"AES-10AED,10,1,0,7200,4,1,0,7200,3600", "AES-10AED,M10.1.0/2,M4.1.0/3"},
    {"IST-5:30", "IST-5:30"},
    {"PST8PDT,3,2,0,7200,11,1,0,3600,3600", "PST8PDT,M3.2.0/2,M11.1.0/2"},
    {"CET-1CEST,M3.5.0,M10.5.0/3", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"<+0545>-5:45", "<+0545>-5:45"},
    {"Europe/Paris", ":Europe/Paris"},
    {"America/New_York", ":America/New_York"},
    {"Asia/Tokyo", ":Asia/Tokyo"},
    {"Australia/Sydney", ":Australia/Sydney"},
};

constexpr int64_t kStart = 1711846790;  // 2024-03-31 00:59:50 UTC, ten seconds before a change

void BM_ZoneConverter(benchmark::State& state)
{
    std::vector<ZoneRule> rules(12);
    for (int i = 0; i < 12; ++i) ParseZoneRule(kClocks[i].rule, &rules[i]);
    int64_t t = kStart;
    size_t i = 0;
    struct tm m;
    for (auto _ : state) {
        ZoneLocalTime(rules[i], t, &m);
        benchmark::DoNotOptimize(m);
        if (++i == rules.size()) i = 0, ++t;  // one tick: every clock once, then the next second
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SetenvTzsetLocaltime(benchmark::State& state)
{
    int64_t t = kStart;
    size_t i = 0;
    struct tm m;
    for (auto _ : state) {
        setenv("TZ", kClocks[i].tz, 1);
        tzset();
        const time_t tt = static_cast<time_t>(t);
        localtime_r(&tt, &m);
        benchmark::DoNotOptimize(m);
        if (++i == 12) i = 0, ++t;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ZoneConverter);
BENCHMARK(BM_SetenvTzsetLocaltime);

// Keeps each benchmark's time per conversion for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            if (r.benchmark_name() == "BM_ZoneConverter") converter_ = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "BM_SetenvTzsetLocaltime") libc_ = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio() const
    {
        if (converter_ > 0 && libc_ > 0)
            std::printf("converter %.1f ns, setenv+tzset+localtime_r %.1f ns per conversion: %.1f times faster\n",
                        converter_, libc_, libc_ / converter_);
    }

private:
    double converter_ = 0, libc_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio();
    return 0;
}
