#include "AppFixture.h"

#include <QFontMetrics>
#include <QWidget>

#include <cstring>

#include "app/AboutBox.h"
#include "app/MessageHelpers.h"
#include "platform/win/WinInternal.h"

namespace {

using MessageHelpersTest = AppFixture;

TEST_F(MessageHelpersTest, ErrorBoxShowsTheStringAsItStands)
{
    struct Row {
        const char* name;
        HWND owner;
        USHORT id;
        const char* text;
        HWND expectedOwner;
    } rows[] = {
        {"known string", HWND_DESKTOP, IDS_ERROR_CLOCKDATA, "Failed to get clock data.", HWND_DESKTOP},
        {"placeholder not filled", HWND_DESKTOP, IDS_ERROR_ZONEDATABASE, "Unable to read timezone database (%s).",
         HWND_DESKTOP},
        {"missing string", HWND_DESKTOP, 12345, "Error 12345\n(Failed to load string resource)", HWND_DESKTOP},
        {"owner 0 is the desktop", NULLHANDLE, IDS_ERROR_NOTEBOOK, "Error populating notebook.", HWND_DESKTOP},
    };
    for (const Row& r : rows) {
        boxes.clear();
        boxAnswer = MBID_OK;
        EXPECT_EQ(ShowErrorMessage(r.owner, r.id), ULONG(MBID_OK)) << r.name;
        ASSERT_EQ(boxes.size(), 1u) << r.name;
        EXPECT_EQ(boxes[0].text, r.text) << r.name;
        EXPECT_EQ(boxes[0].caption, "Error") << r.name;
        EXPECT_EQ(boxes[0].style, ULONG(MB_OK | MB_ERROR)) << r.name;
        EXPECT_EQ(boxes[0].owner, r.expectedOwner) << r.name;
    }
    boxes.clear();
    ShowErrorMessage(client, IDS_ERROR_CLOCKDATA);
    EXPECT_EQ(boxes.at(0).owner, client);
}

TEST_F(MessageHelpersTest, CentreWindowCentresWithoutClamping)
{
    LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    for (LONG cx : {LONG(250), cxScreen + 101}) {
        LONG cy = cx == 250 ? 175 : cyScreen + 51;
        WinSetWindowPos(frame, HWND_TOP, 3, 4, cx, cy, SWP_SIZE | SWP_MOVE);
        CentreWindow(frame);
        SWP swp;
        ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
        EXPECT_EQ(swp.x, (cxScreen - cx) / 2);
        EXPECT_EQ(swp.y, (cyScreen - cy) / 2);
        EXPECT_EQ(swp.cx, cx);
        EXPECT_TRUE(WinIsWindowVisible(frame));
    }
}

// Checks the filled-in lines from inside the dialog's own loop, then closes it.
HWND productInfoDialog;
std::string versionLine, noticeLine, licenceLine;
int licenceOverflow;  // pixels of the licence line beyond its item

void FindLicenceLine(HWND hwndDlg)
{
    for (HWND h = WinQueryWindow(hwndDlg, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
        CHAR sz[128];
        WinQueryWindowText(h, sizeof sz, sz);
        QWidget* w = pmwin::widgetOf(h);
        if (!std::strstr(sz, "GPL") || !w) continue;
        licenceLine = sz;
        licenceOverflow = QFontMetrics(w->font()).horizontalAdvance(QString::fromUtf8(sz)) - w->width();
    }
}

MRESULT EXPENTRY InspectProductInfo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    MRESULT mr = ProductInfoDlgProc(hwnd, msg, mp1, mp2);
    if (msg == WM_INITDLG) {
        productInfoDialog = hwnd;
        CHAR sz[128];
        WinQueryDlgItemText(hwnd, IDC_VERSION, sizeof sz, sz);
        versionLine = sz;
        WinQueryDlgItemText(hwnd, IDC_COPYRIGHT, sizeof sz, sz);
        noticeLine = sz;
        FindLicenceLine(hwnd);
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    }
    return mr;
}

TEST_F(MessageHelpersTest, ProductInformationShowsTheVersionCentred)
{
    ULONG result = WinDlgBox(HWND_DESKTOP, client, InspectProductInfo, NULLHANDLE, IDD_PRODUCTINFO, nullptr);
    EXPECT_EQ(result, ULONG(DID_OK));
    EXPECT_EQ(versionLine, "Version 0.4");
    EXPECT_NE(noticeLine.find(PROGRAM_YEARS), std::string::npos) << noticeLine;
    EXPECT_EQ(licenceLine, "Licence: GNU GPL 3 or later");
    EXPECT_LE(licenceOverflow, 0) << "the licence line fits its item";
    EXPECT_FALSE(WinIsWindow(hab, productInfoDialog));
}

}  // namespace
