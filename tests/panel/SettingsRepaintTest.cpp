// New settings show whole in the repaint that follows them: what the desktop
// shows is what a panel made with those settings shows, and the sun times
// follow the clock's seconds.
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <regex>
#include <string>

#include "platform/win/WinInternal.h"
#include "tests/panel/PainterFixture.h"
#include "tests/support/RequireLocale.h"
#include "timefmt/SunTimes.h"

namespace {

using namespace paintertest;

// 2024-03-20 22:00:05 UTC: night on the UTC date in Tokyo, morning of the
// next day on Tokyo's own date.
constexpr ULONG kTokyoMorning = 1710972005;
const WTDCOORDS kTokyo = {35, 41, 0, 139, 41, 0};
const WTDCOORDS kNewYork = {40, 43, 0, -74, 0, 0};

class SettingsRepaint : public PainterTest {
protected:
    static void ProcessQtEvents()
    {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    static void Tick(HWND h, ULONG t) { WinSendMsg(h, WTDM_TICK, MPFROMLONG(t), MPVOID); }

    // What the desktop shows of the panel, without painting anything.
    Pixels Shown(HWND h)
    {
        const QImage all = QGuiApplication::primaryScreen()->grabWindow(pmwin::widgetOf(owner)->winId()).toImage();
        const QWidget* w = pmwin::widgetOf(h);
        return {all.copy(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size())).convertToFormat(QImage::Format_RGB32)};
    }

    static void SetZoneRule(WTDPANELDATA* d, const char* rule)
    {
        std::memset(d->szTZ, 0, sizeof d->szTZ);
        std::strcpy(d->szTZ, rule);
    }

    static std::string Narrow(const UniChar* puni)
    {
        std::string s;
        for (; *puni; ++puni) s += *puni < 0x80 ? static_cast<char>(*puni) : '?';
        return s;
    }
};

// A clock given a new zone shows the new zone's time, date and sun at once,
// whatever the order of the messages, in the areas the next paint repaints.
TEST_F(SettingsRepaint, ANewZoneShowsWholeInTheNextPaint)
{
    const struct {
        const char* name;
        ULONG mode;
        bool fFlagsAfter;  // as the properties notebook sends: the flags after the zone
        bool fSunTimes;    // the date band shows the sun times
    } rows[] = {
        {"LargeZoneAlone", 0, false, false},
        {"LargeZoneThenFlags", 0, true, false},
        {"LargeWithSunTimes", 0, false, true},
        {"CompactZoneAlone", WTDF_COMPACT, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const LONG cx = 240, cy = r.mode ? 30 : 120;
        WTDPANELDATA d = Record(WTDF_COORDS | r.mode, 0);
        d.coords = kTokyo;
        SetZoneRule(&d, "UTC0");
        HWND h = PanelFrom(d, 0, cx, cy);
        if (r.fSunTimes) Inst(h)->flState |= WTDS_SUNTIMES;
        Tick(h, kTokyoMorning);
        ProcessQtEvents();
        ASSERT_FALSE(IsDaytime(Inst(h))) << "night on the UTC date";

        WinSendMsg(h, WTDM_SETZONE, MPFROMP("JST-9"), MPVOID);
        if (r.fFlagsAfter) WinSendMsg(h, WTDM_SETFLAGS, MPFROMLONG(d.flFlags), MPVOID);
        EXPECT_TRUE(IsDaytime(Inst(h))) << "morning on Tokyo's date";
        EXPECT_EQ(Narrow(Inst(h)->uniTime), "07:00:05");
        EXPECT_EQ(Narrow(Inst(h)->uniDate), "2024-03-21");
        ProcessQtEvents();
        const Pixels shown = Shown(h);

        SetZoneRule(&d, "JST-9");
        HWND fresh = PanelFrom(d, cx, cx, cy);
        if (r.fSunTimes) Inst(fresh)->flState |= WTDS_SUNTIMES;
        Tick(fresh, kTokyoMorning);
        ProcessQtEvents();
        EXPECT_TRUE(shown == Shown(fresh)) << "the repaint left something of the old zone";
        WinDestroyWindow(fresh);
        WinDestroyWindow(h);
    }
}

// The sunrise and sunset say the time as the clock's own format does, with
// seconds or without, also right after the setting changed.
TEST_F(SettingsRepaint, SunTimesFollowTheSeconds)
{
    RequireLocale("en_US.UTF-8");
    const std::regex withSeconds("\\d\\d:\\d\\d:\\d\\d [AP]M"), withoutSeconds("\\d\\d:\\d\\d [AP]M");
    const struct {
        const char* name;
        ULONG before, after;  // time style bits, besides the custom date
        const char16_t* customBefore;
        const char16_t* customAfter;  // sent with WTDM_SETFORMATS when not null
        bool fSecondsBefore, fSecondsAfter;
    } rows[] = {
        {"LocaleDefaultLosesTheSeconds", 0, WTDF_NOSECONDS, nullptr, nullptr, true, false},
        {"LocaleDefaultGetsTheSeconds", WTDF_NOSECONDS, 0, nullptr, nullptr, false, true},
        {"CustomLosesTheSeconds", WTDF_TIME_CUSTOM, WTDF_TIME_CUSTOM, u"%I:%M:%S %p", u"%I:%M %p", true, false},
        {"CustomGetsTheSeconds", WTDF_TIME_CUSTOM, WTDF_TIME_CUSTOM, u"%I:%M %p", u"%I:%M:%S %p", false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const LONG cx = 240, cy = 120;
        WTDPANELDATA d = Record(WTDF_COORDS, 0);
        d.flFlags = (d.flFlags & ~WTDF_TIME_CUSTOM) | r.before;
        d.coords = kNewYork;
        SetZoneRule(&d, "EST5EDT");
        std::strcpy(d.szLocale, "en_US");
        std::memset(d.uniTimeFormat, 0, sizeof d.uniTimeFormat);
        for (size_t i = 0; r.customBefore && r.customBefore[i]; ++i) d.uniTimeFormat[i] = r.customBefore[i];
        HWND h = PanelFrom(d, 0, cx, cy);
        Inst(h)->flState |= WTDS_SUNTIMES;
        Tick(h, kTokyoMorning);
        ProcessQtEvents();
        const std::regex& before = r.fSecondsBefore ? withSeconds : withoutSeconds;
        EXPECT_TRUE(std::regex_match(Narrow(Inst(h)->uniSunrise), before)) << Narrow(Inst(h)->uniSunrise);
        EXPECT_TRUE(std::regex_match(Narrow(Inst(h)->uniSunset), before)) << Narrow(Inst(h)->uniSunset);

        d.flFlags = (d.flFlags & ~(WTDF_TIME_CUSTOM | WTDF_NOSECONDS)) | r.after;
        if (r.after != r.before) WinSendMsg(h, WTDM_SETFLAGS, MPFROMLONG(d.flFlags), MPVOID);
        if (r.customAfter) WinSendMsg(h, WTDM_SETFORMATS, MPFROMP(r.customAfter), MPVOID);
        const std::regex& after = r.fSecondsAfter ? withSeconds : withoutSeconds;
        EXPECT_TRUE(std::regex_match(Narrow(Inst(h)->uniSunrise), after)) << Narrow(Inst(h)->uniSunrise);
        EXPECT_TRUE(std::regex_match(Narrow(Inst(h)->uniSunset), after)) << Narrow(Inst(h)->uniSunset);
        EXPECT_TRUE(std::regex_match(Narrow(Inst(h)->uniTime), after)) << "as the time: " << Narrow(Inst(h)->uniTime);
        ProcessQtEvents();
        const Pixels shown = Shown(h);

        std::memset(d.uniTimeFormat, 0, sizeof d.uniTimeFormat);
        for (size_t i = 0; r.customAfter && r.customAfter[i]; ++i) d.uniTimeFormat[i] = r.customAfter[i];
        HWND fresh = PanelFrom(d, cx, cx, cy);
        Inst(fresh)->flState |= WTDS_SUNTIMES;
        Tick(fresh, kTokyoMorning);
        ProcessQtEvents();
        EXPECT_TRUE(shown == Shown(fresh)) << "the date band still shows the old sun times";
        WinDestroyWindow(fresh);
        WinDestroyWindow(h);
    }
}

}  // namespace
