// Presentation parameters: inheritance, lookup order, colour indices,
// notifications, creation parameters, fonts; system colours.
#include "CoreFixture.h"

#include <QPalette>

#include <cstring>

namespace {

class PresParams : public CoreTest {
protected:
    HWND top = NULLHANDLE, middle = NULLHANDLE, child = NULLHANDLE;

    void SetUp() override
    {
        CoreTest::SetUp();
        top = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100);
        middle = MakeWindow(top, 0, 0, 50, 50);
        child = MakeWindow(middle, 0, 0, 20, 20);
    }

    static void SetLong(HWND hwnd, ULONG id, LONG value) { ASSERT_TRUE(WinSetPresParam(hwnd, id, sizeof value, &value)); }
};

TEST_F(PresParams, LookupWalksUpTheParentsTryingBothIdsAtEachLevel)
{
    SetLong(top, PP_FOREGROUNDCOLORINDEX, CLR_RED);
    SetLong(top, PP_BACKGROUNDCOLOR, 0x112233);
    SetLong(middle, PP_BACKGROUNDCOLORINDEX, CLR_BLUE);
    SetLong(middle, PP_BORDERCOLOR, 0x445566);
    SetLong(middle, PP_BORDERCOLORINDEX, CLR_GREEN);
    SetLong(child, PP_HILITEBACKGROUNDCOLORINDEX, SYSCLR_WINDOW);

    struct Row {
        const char* name;
        HWND hwnd;
        ULONG id1, id2, fs;
        ULONG found;  // 0: not found
        LONG value;
    } rows[] = {
        {"inherited index turned into RGB", child, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, QPF_ID2COLORINDEX,
         PP_FOREGROUNDCOLORINDEX, 0xFF0000},
        {"nearer level wins over id1 further up", child, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX,
         QPF_ID2COLORINDEX, PP_BACKGROUNDCOLORINDEX, 0x0000FF},
        {"id1 first on the same level", child, PP_BORDERCOLOR, PP_BORDERCOLORINDEX, QPF_ID2COLORINDEX, PP_BORDERCOLOR,
         0x445566},
        {"without the flag the index stays", child, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, 0,
         PP_FOREGROUNDCOLORINDEX, CLR_RED},
        {"id1 converted with its own flag", child, PP_BACKGROUNDCOLORINDEX, 0, QPF_ID1COLORINDEX,
         PP_BACKGROUNDCOLORINDEX, 0x0000FF},
        {"system colour index", child, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX, QPF_ID2COLORINDEX,
         PP_HILITEBACKGROUNDCOLORINDEX, WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0)},
        {"no inheritance", child, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, QPF_NOINHERIT | QPF_ID2COLORINDEX, 0,
         0},
        {"no inheritance finds its own", middle, PP_BORDERCOLOR, 0, QPF_NOINHERIT, PP_BORDERCOLOR, 0x445566},
        {"not set anywhere", child, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX, 0, 0, 0},
    };
    for (const Row& r : rows) {
        ULONG found = 0xDEAD;
        LONG value = 0;
        ULONG cb = WinQueryPresParam(r.hwnd, r.id1, r.id2, &found, sizeof value, &value, r.fs);
        EXPECT_EQ(found, r.found) << r.name;
        EXPECT_EQ(cb, r.found ? sizeof(LONG) : 0u) << r.name;
        if (r.found) {
            EXPECT_EQ(value, r.value) << r.name;
        }
    }
}

TEST_F(PresParams, QueryCopiesNoMoreThanTheBuffer)
{
    const char font[] = "12.Times New Roman MT 30";
    ASSERT_TRUE(WinSetPresParam(middle, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font)));
    char buf[6] = {};
    ULONG id = 0;
    EXPECT_EQ(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, &id, 5, buf, 0), 5u);
    EXPECT_STREQ(buf, "12.Ti");
    char all[64];
    EXPECT_EQ(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, &id, sizeof all, all, 0), sizeof font);
    EXPECT_STREQ(all, font);
}

TEST_F(PresParams, ChangesReachTheWindowAndTheChildrenThatInherit)
{
    HWND own = MakeWindow(middle, 30, 0, 10, 10);
    HWND underOwn = MakeWindow(own, 0, 0, 5, 5);
    SetLong(own, PP_BACKGROUNDCOLOR, 0x010203);
    received.clear();
    SetLong(middle, PP_BACKGROUNDCOLOR, 0x0A0B0C);
    for (HWND h : {middle, child}) {
        auto got = Of(h, WM_PRESPARAMCHANGED);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(LONGFROMMP(got[0].mp1), ULONG(PP_BACKGROUNDCOLOR));
    }
    EXPECT_TRUE(Of(own, WM_PRESPARAMCHANGED).empty()) << "sets its own";
    EXPECT_TRUE(Of(underOwn, WM_PRESPARAMCHANGED).empty()) << "inherits from the one that sets its own";
    EXPECT_TRUE(Of(top, WM_PRESPARAMCHANGED).empty()) << "parents are not told";

    LONG value = 0;
    ASSERT_TRUE(WinRemovePresParam(own, PP_BACKGROUNDCOLOR));
    EXPECT_EQ(Of(underOwn, WM_PRESPARAMCHANGED).size(), 1u);
    EXPECT_EQ(WinQueryPresParam(underOwn, PP_BACKGROUNDCOLOR, 0, nullptr, sizeof value, &value, 0), sizeof value);
    EXPECT_EQ(value, 0x0A0B0C) << "after removal the parent's value shows through";
    EXPECT_FALSE(WinRemovePresParam(own, PP_BACKGROUNDCOLOR));
}

TEST_F(PresParams, ParametersGivenAtCreationCountAsSet)
{
    // PRESPARAMS: byte count, then id, byte count and bytes per entry.
    alignas(4) BYTE buf[64] = {};
    ULONG* p = reinterpret_cast<ULONG*>(buf);
    const LONG fg = 0x00ABCDEF;
    const char font[] = "10.Helv";
    p[1] = PP_FOREGROUNDCOLOR;
    p[2] = sizeof fg;
    std::memcpy(&p[3], &fg, sizeof fg);
    p[4] = PP_FONTNAMESIZE;
    p[5] = sizeof font;
    std::memcpy(&p[6], font, sizeof font);
    p[0] = 5 * sizeof(ULONG) + sizeof font;
    HWND hwnd = WinCreateWindow(top, recorderClass, nullptr, WS_VISIBLE, 0, 0, 10, 10, top, HWND_TOP, 0, nullptr, buf);
    ASSERT_TRUE(hwnd);
    LONG value = 0;
    ULONG id = 0;
    EXPECT_EQ(WinQueryPresParam(hwnd, PP_FOREGROUNDCOLOR, 0, &id, sizeof value, &value, QPF_NOINHERIT), 4u);
    EXPECT_EQ(value, fg);
    char text[16] = {};
    EXPECT_EQ(WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &id, sizeof text, text, QPF_NOINHERIT), sizeof font);
    EXPECT_STREQ(text, font);
    EXPECT_EQ(pmwin::widgetOf(hwnd)->font().pointSize(), 10);
}

TEST_F(PresParams, FontNameSizeSetsTheWidgetFontForTheWindowAndItsChildren)
{
    const char font[] = "14.Helv";
    ASSERT_TRUE(WinSetPresParam(middle, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font)));
    EXPECT_EQ(pmwin::widgetOf(middle)->font().pointSize(), 14);
    EXPECT_EQ(pmwin::widgetOf(child)->font().pointSize(), 14);
    int before = pmwin::widgetOf(top)->font().pointSize();
    EXPECT_NE(before, 14);
    ASSERT_TRUE(WinRemovePresParam(middle, PP_FONTNAMESIZE));
    EXPECT_EQ(pmwin::widgetOf(child)->font().pointSize(), before);
}

TEST_F(PresParams, SystemColoursFollowTheDesktopPalette)
{
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Base, QColor(0x20, 0x21, 0x22));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE1, 0xE2));
    dark.setColor(QPalette::Window, QColor(0x30, 0x31, 0x32));
    QApplication::setPalette(dark);
    struct Row {
        const char* name;
        LONG clr;
        LONG rgb;
    } rows[] = {
        {"window", SYSCLR_WINDOW, 0x202122},
        {"window text", SYSCLR_WINDOWTEXT, 0xE0E1E2},
        {"dialog background", SYSCLR_DIALOGBACKGROUND, 0x303132},
        {"plain index", CLR_DARKGRAY, 0x808080},
        {"white", CLR_WHITE, 0xFFFFFF},
    };
    for (const Row& r : rows) EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, r.clr, 0), r.rgb) << r.name;
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, 1000, 0), CLR_ERROR);
}

}  // namespace
