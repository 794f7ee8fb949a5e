// What a screen reader hears of a clock: its time to the minute in the
// clock's own style, whatever that style does with the seconds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/PanelData.h"
#include "tests/panel/PainterFixture.h"
#include "tests/support/UtcTime.h"

namespace {

class PanelSpeech : public paintertest::PainterTest {
protected:
    HWND Clock(ULONG flTimeStyle, const char16_t* format)
    {
        WTDPANELDATA d;
        InitDefaultPanelData(&d, "UTC0", reinterpret_cast<const UniChar*>(u"Here"));
        std::strncpy(d.szLocale, "univ", WTD_LOCALE_MAX);
        d.flFlags = (d.flFlags & ~(WTDF_TIME_SYSTEM | WTDF_TIME_CUSTOM | WTDF_TIME_ALT)) | flTimeStyle;
        UniStrcpy(d.uniTimeFormat, reinterpret_cast<const UniChar*>(format));
        HWND h = WinCreateWindow(owner, WC_WTDISPLAYPANEL, "", WS_VISIBLE, 0, 0, 200, 100, owner, HWND_TOP, 5000, &d,
                                 nullptr);
        EXPECT_TRUE(h);
        return h;
    }

    static std::string Heard(HWND h, USHORT which = ACCT_TEXT)
    {
        CHAR sz[512] = "";
        const LONG cch = LONGFROMMR(WinSendMsg(h, WM_QUERYACCTEXT, MPFROM2SHORT(which, sizeof sz), MPFROMP(sz)));
        EXPECT_EQ(cch, static_cast<LONG>(std::strlen(sz)));
        return sz;
    }
};

TEST_F(PanelSpeech, TheTimeIsHeardToTheMinuteInTheClocksStyle)
{
    struct Row {
        const char* name;
        ULONG flStyle;
        const char16_t* format;
        const char* heard;  // the time part
    } rows[] = {
        {"the locale's style", 0, u"", "16:07"},
        {"the locale's style without seconds", WTDF_NOSECONDS, u"", "16:07"},
        {"custom with colons", WTDF_TIME_CUSTOM, u"%H:%M:%S", "16:07"},
        {"custom with dots", WTDF_TIME_CUSTOM, u"%H.%M.%S", "16.07"},
        {"custom with seconds in the middle", WTDF_TIME_CUSTOM, u"%H:%M:%S %p", "16:07 PM"},
        {"custom with seconds and a unit", WTDF_TIME_CUSTOM, u"%Hh%Mm%Ss", "16h07m"},
        {"custom without seconds", WTDF_TIME_CUSTOM, u"%H.%M", "16.07"},
    };
    for (const Row& r : rows) {
        HWND h = Clock(r.flStyle, r.format);
        EXPECT_EQ(Heard(h), "Here") << r.name << ": before the first tick, only the name";
        WinSendMsg(h, WTDM_TICK, MPFROMLONG(ULONG(UtcSeconds("2026-06-30 16:07:42"))), MPVOID);
        EXPECT_EQ(Heard(h), std::string("Here: ") + r.heard + ", Tuesday 30 June 2026, UTC+00:00") << r.name;
        EXPECT_EQ(Heard(h, ACCT_NAME), "Here") << r.name;
        EXPECT_EQ(LONGFROMMR(WinSendMsg(h, WM_QUERYACCROLE, MPVOID, MPVOID)), ACCROLE_LISTITEM) << r.name;
        WinDestroyWindow(h);
    }
}

}  // namespace
