// Every dialog template of the program as the desktop lays it out: texts
// stand on the line of the fields beside them, and what lies in a group box
// lies inside it, below its title. Run at several scales and locales by
// tests/CMakeLists.txt.
#include <QApplication>

#include <string>

#include "ClockPropsFixture.h"
#include "tests/support/DialogGeometry.h"

extern const RESDIALOG ProgramDialogs[];
extern const ULONG ProgramDialogCount;

namespace {

using namespace propstest;

class TemplateLayout : public ColourWheelFixture {
protected:
    HWND host = NULLHANDLE;

    void TearDown() override
    {
        if (host) WinDestroyWindow(host);
        ColourWheelFixture::TearDown();
    }

    // A page takes the notebook's font, as it does inside the notebook; a
    // dialog of its own has its template's.
    HWND Load(const RESDIALOG& dlg)
    {
        HWND parent = HWND_DESKTOP;
        if (!dlg.pszFont) {
            if (!host) {
                host = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "host", 0, 0, 0, 900, 700, NULLHANDLE, HWND_TOP, 1,
                                       nullptr, nullptr);
                static const char font[] = "9.WarpSans";
                WinSetPresParam(host, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
                WinShowWindow(host, TRUE);
            }
            parent = host;
        }
        const HWND hwnd = WinLoadDlg(parent, parent, WinDefDlgProc, NULLHANDLE, dlg.id, nullptr);
        if (hwnd) WinShowWindow(hwnd, TRUE);
        QApplication::processEvents();
        return hwnd;
    }

    void ExpectNoFaultInAnyTemplate(std::vector<std::string> (*faultsOf)(HWND))
    {
        for (ULONG i = 0; i < ProgramDialogCount; ++i) {
            SCOPED_TRACE("dialog " + std::to_string(ProgramDialogs[i].id));
            const HWND dlg = Load(ProgramDialogs[i]);
            ASSERT_TRUE(dlg);
            for (const std::string& fault : faultsOf(dlg)) ADD_FAILURE() << fault;
            WinDestroyWindow(dlg);
        }
    }
};

TEST_F(TemplateLayout, TextsStandOnTheLineOfTheFieldBesideThem)
{
    ExpectNoFaultInAnyTemplate(dialoggeometry::textsOffTheirLine);
}

TEST_F(TemplateLayout, WhatLiesInAGroupBoxLiesInsideItBelowItsTitle)
{
    ExpectNoFaultInAnyTemplate(dialoggeometry::controlsAcrossGroupBoxes);
}

// The OK button at the foot keeps as much room below it as the name at
// the head keeps above.
TEST_F(TemplateLayout, TheProductInformationHasRoomBelowItsButtonAsAboveItsName)
{
    const RESDIALOG* about = nullptr;
    for (ULONG i = 0; i < ProgramDialogCount; ++i)
        if (ProgramDialogs[i].id == IDD_PRODUCTINFO) about = &ProgramDialogs[i];
    ASSERT_TRUE(about);
    const HWND dlg = Load(*about);
    ASSERT_TRUE(dlg);
    int above = -1, below = -1;
    for (const dialoggeometry::Control& c : dialoggeometry::controlsOf(dlg)) {
        if (WinQueryWindowUShort(c.hwnd, QWS_ID) == DID_OK) below = pmwin::widgetOf(dlg)->height() - c.shown.bottom() - 1;
        if (c.name.find("\"Horaveld\"") != std::string::npos) above = c.shown.top();
    }
    ASSERT_GE(above, 0);
    EXPECT_GE(below, above - 2);
    WinDestroyWindow(dlg);
}

}  // namespace
