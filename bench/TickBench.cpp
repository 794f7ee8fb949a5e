// One tick of twelve clocks with different zones and styles: the zone
// conversion and the time and date texts, as the timer drives them. The
// time per iteration is the time per tick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "panel/DisplayPanel.h"
#include "record/PanelData.h"

namespace {

struct Clock {
    const char* zone;
    const char* locale;
    ULONG flags;
    const char16_t* timeFormat;
};

const Clock clocks[12] = {
    {"UTC0", "univ", WTDF_TIME_SYSTEM | WTDF_DATE_SYSTEM, u"%X"},
    {"EST5EDT", "", WTDF_TIME_SYSTEM | WTDF_DATE_SYSTEM, u"%X"},
    {"CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", "de_DE", 0, u"%X"},
    {"Europe/London", "en_US", WTDF_NOSECONDS, u"%X"},
    {"Asia/Tokyo", "ja_JP", WTDF_TIME_ALT | WTDF_DATE_ALT, u"%X"},
    {"AEST-10AEDT,10,1,0,7200,4,1,0,10800,3600", "univ", WTDF_TIME_CUSTOM, u"%H:%M:%S %Z"},
    {"IST-5:30", "univ", WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM, u"%I:%M:%S %p"},
    {"America/Los_Angeles", "en_US", 0, u"%X"},
    {"PST8PDT,M3.2.0,M11.1.0", "fr_FR", WTDF_DATE_SYSTEM, u"%X"},
    {"America/Sao_Paulo", "univ", WTDF_TIME_SYSTEM | WTDF_NOSECONDS, u"%X"},
    {"Africa/Nairobi", "", 0, u"%X"},
    {"", "univ", WTDF_TIME_CUSTOM, u"%T"},
};

void SetText(UniChar* dst, const char16_t* src)
{
    while ((*dst++ = *src++)) {
    }
}

void BM_TickTwelveClocks(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID));
    HWND parent = WinCreateWindow(HWND_OBJECT, WC_FRAME, "", 0, 0, 0, 800, 600, NULLHANDLE, HWND_TOP, 1, nullptr,
                                  nullptr);
    HWND panels[12];
    for (int i = 0; i < 12; ++i) {
        WTDPANELDATA d;
        InitDefaultPanelData(&d, clocks[i].zone, reinterpret_cast<const UniChar*>(u"Clock"));
        d.flFlags = clocks[i].flags | WTDF_LINES;
        std::strncpy(d.szLocale, clocks[i].locale, WTD_LOCALE_MAX);
        SetText(d.uniTimeFormat, clocks[i].timeFormat);
        panels[i] = WinCreateWindow(parent, WC_WTDISPLAYPANEL, "", WS_VISIBLE, 0, i * 50, 300, 50, parent, HWND_TOP,
                                    5000 + i, &d, nullptr);
    }
    ULONG t = 1719835200;
    for (auto _ : state) {
        ++t;
        for (HWND h : panels) WinSendMsg(h, WTDM_TICK, MPFROMLONG(t), MPVOID);
    }
    WinDestroyWindow(parent);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}
BENCHMARK(BM_TickTwelveClocks);

}  // namespace

BENCHMARK_MAIN();
