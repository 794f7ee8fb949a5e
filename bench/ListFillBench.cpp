// Filling a list box and a drop-down combo box with LIT_SORTASCENDING, as the
// zone dialog fills its lists: the whole fill should grow as n log n, so a
// damaged database with a country of tens of thousands of zones (the list
// holds at most 32767) does not freeze the window.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchDesktop.h"
#include "dialogs/ZoneDatabase.h"
#include "platform/prf/pmshl.h"
#include "platform/win/pmext.h"
#include "platform/win/pmwin.h"

namespace {

BenchDesktop& desktop()
{
    static BenchDesktop d(400, 300);
    return d;
}

// Zone-like names in a scrambled order, some of them twice.
std::vector<std::vector<char>> Names(int n)
{
    std::vector<std::vector<char>> names;
    names.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const unsigned k = (unsigned(i) * 2654435761u) % unsigned(n);
        std::vector<char> name(32);
        std::snprintf(name.data(), name.size(), "Region/Place_%06u", k / 2 * 2);
        names.push_back(name);
    }
    return names;
}

void FillSorted(benchmark::State& state, PCSZ pszClass, ULONG flStyle)
{
    const int n = int(state.range(0));
    const auto names = Names(n);
    for (auto _ : state) {
        HWND list = WinCreateWindow(desktop().parent, pszClass, "", WS_VISIBLE | flStyle, 10, 10, 200, 200,
                                    desktop().parent, HWND_TOP, 100, nullptr, nullptr);
        for (const auto& name : names)
            WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(name.data()));
        state.PauseTiming();
        WinDestroyWindow(list);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_ListBoxSortedFill(benchmark::State& state)
{
    FillSorted(state, WC_LISTBOX, 0);
}
void BM_ComboBoxSortedFill(benchmark::State& state)
{
    FillSorted(state, WC_COMBOBOX, CBS_DROPDOWNLIST);
}

// A database with one country of n zones, in a directory of its own.
std::string HugeCountry(HAB hab, int n)
{
    char dir[] = "/tmp/listfill-XXXXXX";
    if (!mkdtemp(dir)) return "";
    const std::string file = std::string(dir) + "/ZONEINFO.EN";
    HINI hini = PrfOpenProfile(hab, file.c_str());
    PrfWriteProfileString(hini, "XX", ".EN", "Damaged");
    for (const auto& name : Names(n)) {
        PrfWriteProfileString(hini, "XX", name.data(), "");
        PrfWriteProfileString(hini, name.data(), "TZ", "CET-1CEST");
        PrfWriteProfileString(hini, name.data(), "Coordinates", "+4851+00221");
    }
    PrfCloseProfile(hini);
    return file;
}

// The zone dialog's fill for the country, database reads included.
void BM_ListZonesOfAHugeCountry(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::string file = HugeCountry(desktop().hab, n);
    HINI hini = PrfOpenProfileReadOnly(desktop().hab, file.c_str());
    for (auto _ : state) {
        HWND list = WinCreateWindow(desktop().parent, WC_COMBOBOX, "", WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 200, 200,
                                    desktop().parent, HWND_TOP, 100, nullptr, nullptr);
        ListZones(hini, "XX", list, nullptr, nullptr);
        state.PauseTiming();
        EmptyZoneList(list);
        WinDestroyWindow(list);
        state.ResumeTiming();
    }
    PrfCloseProfile(hini);
    std::remove(file.c_str());
    rmdir(file.substr(0, file.rfind('/')).c_str());
}

BENCHMARK(BM_ListBoxSortedFill)->RangeMultiplier(4)->Range(512, 32767)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ComboBoxSortedFill)->RangeMultiplier(4)->Range(512, 32767)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ListZonesOfAHugeCountry)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
