// One keystroke in a field that offers places: the search, a line for each
// place with the time there, and the drop-down shown with them, as the clock
// setup page does on each change of its field. A frame is 16 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDesktop.h"
#include "dialogs/PlaceChoices.h"
#include "platform/win/pmext.h"

namespace {

BenchDesktop& desktop()
{
    static BenchDesktop d(400, 300);
    return d;
}

const ENTRYFDATA fieldLimit = {sizeof(ENTRYFDATA), 128, 0, 0};

void BM_KeystrokeOffersPlaces(benchmark::State& state, const char* pszTyped)
{
    const HWND field = WinCreateWindow(desktop().parent, WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN, 10, 250, 200, 20,
                                       desktop().parent, HWND_TOP, 306, const_cast<ENTRYFDATA*>(&fieldLimit), nullptr);
    WinSetFocus(HWND_DESKTOP, field);
    GeoPreparePlaces();
    WinSetWindowText(field, pszTyped);
    static PLACECHOICES choices;
    // The names loaded, as they are by the time the user has typed two letters.
    OfferPlaceChoices(field, desktop().hab, nullptr, &choices);
    for (auto _ : state) {
        benchmark::DoNotOptimize(OfferPlaceChoices(field, desktop().hab, nullptr, &choices));
    }
    state.counters["lines"] = double(choices.cPlaces);
    WinDestroyWindow(field);
}

BENCHMARK_CAPTURE(BM_KeystrokeOffersPlaces, two_letters, "Sa")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeystrokeOffersPlaces, a_city, "Seattle")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeystrokeOffersPlaces, nothing_found, "Xyzzyq")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
