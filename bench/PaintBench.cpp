// Painting clock panels, and how much a window of twelve clocks repaints per
// second: a tick should repaint no more than the time areas.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#include "BenchDesktop.h"
#include "panel/DisplayPanel.h"
#include "platform/win/WinInternal.h"
#include "platform/win/pmext.h"
#include "record/PanelData.h"
#include "record/PanelInstance.h"

namespace {

constexpr ULONG kStart = 1719835200;  // 2024-07-01 12:00:00 UTC

struct Desktop : BenchDesktop {
    Desktop() : BenchDesktop(640, 600)
    {
        WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID));
    }
    HWND Panel(int i, LONG x, LONG y, LONG cx, LONG cy, ULONG flExtra)
    {
        WTDPANELDATA d;
        const char* zones[] = {"UTC0", "EST5EDT", "Europe/Paris", "Asia/Tokyo"};
        InitDefaultPanelData(&d, zones[i % 4], reinterpret_cast<const UniChar*>(u"Somewhere"));
        d.flFlags = WTDF_LINES | WTDF_COORDS | flExtra;
        d.coords = {48, 51, 0, 2, 21, 0};
        std::strcpy(d.szLocale, "univ");
        HWND h = WinCreateWindow(parent, WC_WTDISPLAYPANEL, "", WS_VISIBLE, x, y, cx, cy, parent, HWND_TOP, 5000 + i, &d,
                                 nullptr);
        ULONG sep = 0xA0A0A0;
        WinSetPresParam(h, PP_SEPARATORCOLOR, sizeof sep, &sep);
        WinSetPresParam(h, PP_FONTNAMESIZE, sizeof "9.WarpSans", const_cast<char*>("9.WarpSans"));
        WinSendMsg(h, WTDM_TICK, MPFROMLONG(kStart), MPVOID);
        return h;
    }
};

void PaintOnePanel(benchmark::State& state, LONG cx, LONG cy, ULONG flExtra)
{
    Desktop desktop;
    HWND h = desktop.Panel(0, 0, 0, cx, cy, flExtra);
    QWidget* w = pmwin::widgetOf(h);
    for (auto _ : state) {
        QPixmap image = w->grab();
        benchmark::DoNotOptimize(image);
    }
}

void BM_PaintLargePanel(benchmark::State& state)
{
    PaintOnePanel(state, 320, 150, 0);
}
BENCHMARK(BM_PaintLargePanel);

void BM_PaintCompactPanel(benchmark::State& state)
{
    PaintOnePanel(state, 320, 30, WTDF_COMPACT);
}
BENCHMARK(BM_PaintCompactPanel);

// What one clock costs each second: the tick and the repaint of the area it
// invalidated, through Qt's own update path as in the running program.
void TickAndRepaint(benchmark::State& state, LONG cx, LONG cy, ULONG flExtra)
{
    Desktop desktop;
    HWND h = desktop.Panel(0, 0, 0, cx, cy, flExtra);
    QCoreApplication::processEvents();
    ULONG t = kStart;
    for (auto _ : state) {
        WinSendMsg(h, WTDM_TICK, MPFROMLONG(++t), MPVOID);
        QCoreApplication::processEvents();
    }
}

void BM_TickAndRepaintLarge(benchmark::State& state)
{
    TickAndRepaint(state, 320, 100, 0);
}
BENCHMARK(BM_TickAndRepaintLarge);

void BM_TickAndRepaintCompact(benchmark::State& state)
{
    TickAndRepaint(state, 320, 30, WTDF_COMPACT);
}
BENCHMARK(BM_TickAndRepaintCompact);

// Twelve large clocks with seconds in two columns; each iteration is one
// second, painted. Reports the pixels invalidated per second against the
// pixels of the twelve time areas.
void BM_RepaintPerSecondTwelveClocks(benchmark::State& state)
{
    Desktop desktop;
    HWND panels[12];
    for (int i = 0; i < 12; ++i) panels[i] = desktop.Panel(i, (i / 6) * 320, (i % 6) * 100, 320, 100, 0);
    for (HWND h : panels) pmwin::widgetOf(h)->grab();  // the painters lay out the areas
    double timeArea = 0;
    for (HWND h : panels) {
        const auto* p = static_cast<const WTDPANELINST*>(WinQueryWindowPtr(h, QWL_USER));
        timeArea += double(p->rclTime.xRight - p->rclTime.xLeft) * (p->rclTime.yTop - p->rclTime.yBottom);
    }
    RECTL rcl[64];
    for (HWND h : panels) WinTakeInvalidatedRects(h, rcl, 64);
    ULONG t = kStart;
    double invalidated = 0;
    for (auto _ : state) {
        ++t;
        for (HWND h : panels) WinSendMsg(h, WTDM_TICK, MPFROMLONG(t), MPVOID);
        for (HWND h : panels) {
            ULONG n = WinTakeInvalidatedRects(h, rcl, 64);
            for (ULONG i = 0; i < n && i < 64; ++i)
                invalidated += double(rcl[i].xRight - rcl[i].xLeft) * (rcl[i].yTop - rcl[i].yBottom);
        }
        // What the next tick repaints depends on what this one painted.
        QCoreApplication::processEvents();
    }
    state.counters["px_per_second"] = invalidated / double(state.iterations());
    state.counters["time_area_px"] = timeArea;
}
BENCHMARK(BM_RepaintPerSecondTwelveClocks);

}  // namespace

BENCHMARK_MAIN();
