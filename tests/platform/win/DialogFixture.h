// A PM session for the dialog, message box and help tests, with a resource
// module of dialog templates, a red icon and a help table.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/win/controls/ControlCommon.h"
#include "platform/win/WinInternal.h"
#include "platform/win/pmext.h"
#include "platform/win/pmres.h"
#include "tests/support/PmSessionFixture.h"

namespace dlgtest {

constexpr HMODULE TEST_MODULE = 0x51;
constexpr ULONG ID_ICON = 1;

// Dialog 100: a small box with every kind of control the layer offers.
constexpr ULONG IDD_SAMPLE = 100;
constexpr ULONG IDC_BOTTOM = 10;   // static at y = 0
constexpr ULONG IDC_TOP = 11;      // static touching the top edge
constexpr ULONG IDC_ICON = 12;     // SS_ICON "#1"
constexpr ULONG IDC_SERIF = 13;    // static with its own font
constexpr ULONG IDC_NOICON = 14;   // SS_ICON naming no pointer
constexpr ULONG IDC_OTHER = 30;    // a third push button
constexpr ULONG IDC_AUTOCHECK = 40;
constexpr ULONG IDC_PLAINCHECK = 41;
constexpr ULONG IDC_HELPBUTTON = 50;
constexpr ULONG IDC_RECT = 60;     // SS_FGNDRECT
// Dialog 101: no controls that take the focus, no default button.
constexpr ULONG IDD_PLAIN = 101;
// Dialog 102: a control of a class nobody registered.
constexpr ULONG IDD_BROKEN = 102;
// Dialog 103: a mnemonic label, two groups of radio buttons, a rule and a
// titled group box.
constexpr ULONG IDD_GROUPS = 103;
constexpr ULONG IDC_LABEL = 70;
constexpr ULONG IDC_FIRST = 71;   // starts group 1
constexpr ULONG IDC_SECOND = 72;
constexpr ULONG IDC_THIRD = 73;   // starts group 2
constexpr ULONG IDC_RULE = 74;
constexpr ULONG IDC_GROUP = 75;
constexpr ULONG IDC_CHECK = 76;
// Help table 1: window 5 has panel 3, everything else the first entry's panel 2.
constexpr ULONG ID_HELPTABLE = 1;

inline const std::vector<unsigned char>& redIconPng()
{
    static std::vector<unsigned char> png = [] {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(QColor(255, 0, 0));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }();
    return png;
}

inline const RESDLGITEM sampleItems[] = {
    {WC_STATIC, "Bottom", IDC_BOTTOM, 0, 0, 50, 8, SS_TEXT | DT_LEFT | WS_VISIBLE, nullptr},
    {WC_STATIC, "Top", IDC_TOP, 0, 92, 50, 8, SS_TEXT | DT_LEFT | WS_VISIBLE, nullptr},
    {WC_STATIC, "#1", IDC_ICON, 60, 40, 24, 20, SS_ICON | WS_VISIBLE, nullptr},
    {WC_BUTTON, "~OK", DID_OK, 4, 12, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, "Cancel", DID_CANCEL, 48, 12, 40, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, "Other", IDC_OTHER, 92, 12, 40, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, "Auto", IDC_AUTOCHECK, 4, 30, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, "Plain", IDC_PLAINCHECK, 4, 42, 50, 10, BS_CHECKBOX | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_STATIC, "Serif", IDC_SERIF, 100, 60, 60, 12, SS_TEXT | WS_VISIBLE, "12.Tms Rmn"},
    {WC_STATIC, "#99", IDC_NOICON, 90, 40, 24, 20, SS_ICON | WS_VISIBLE, nullptr},
    {WC_BUTTON, "Help", IDC_HELPBUTTON, 136, 12, 40, 12, BS_PUSHBUTTON | BS_HELP | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_STATIC, "", IDC_RECT, 180, 80, 10, 10, SS_FGNDRECT | WS_VISIBLE, nullptr},
};

inline const RESDLGITEM plainItems[] = {
    {WC_STATIC, "Nothing to press", IDC_BOTTOM, 4, 4, 80, 8, SS_TEXT | WS_VISIBLE, nullptr},
};

inline const RESDLGITEM brokenItems[] = {
    {WC_STATIC, "Fine", IDC_BOTTOM, 4, 4, 80, 8, SS_TEXT | WS_VISIBLE, nullptr},
    {"NoSuchClass", "", 70, 4, 20, 80, 8, WS_VISIBLE, nullptr},
};

inline const RESDLGITEM groupItems[] = {
    {WC_STATIC, "~Name:", IDC_LABEL, 4, 80, 40, 8, SS_TEXT | DT_MNEMONIC | WS_VISIBLE, nullptr},
    {WC_BUTTON, "~First", IDC_FIRST, 4, 68, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, "Second", IDC_SECOND, 4, 56, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE, nullptr},
    {WC_BUTTON, "Third", IDC_THIRD, 4, 44, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_STATIC, "", IDC_RULE, 4, 36, 90, 4, SS_GROUPBOX | WS_GROUP | WS_VISIBLE, nullptr},
    {WC_STATIC, "Group", IDC_GROUP, 100, 4, 90, 80, SS_GROUPBOX | WS_GROUP | WS_VISIBLE, nullptr},
    {WC_BUTTON, "Check", IDC_CHECK, 4, 4, 60, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
};

inline const RESDIALOG testDialogs[] = {
    {IDD_SAMPLE, "Sample", 10, 20, 200, 100, WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON,
     "9.WarpSans", 850, sampleItems, sizeof sampleItems / sizeof sampleItems[0]},
    {IDD_PLAIN, "Plain", 30, 30, 100, 40, WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR | FCF_SYSMENU, "9.WarpSans", 850,
     plainItems, sizeof plainItems / sizeof plainItems[0]},
    {IDD_GROUPS, "Groups", 20, 20, 200, 100, WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR, "9.WarpSans", 850, groupItems,
     sizeof groupItems / sizeof groupItems[0]},
    {IDD_BROKEN, "Broken", 30, 30, 100, 40, WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR, "9.WarpSans", 850, brokenItems,
     sizeof brokenItems / sizeof brokenItems[0]},
};

inline const RESHELPITEM helpItems[] = {
    {1, 0, 2},
    {5, 0, 3},
};
inline const RESHELPTABLE helpTables[] = {
    {ID_HELPTABLE, helpItems, 2},
};

inline const RESMODULE& testModule()
{
    static const RESIMAGE images[] = {{redIconPng().data(), redIconPng().size()}};
    static const RESPOINTER pointers[] = {{ID_ICON, images, 1}};
    static const RESMODULE module = {nullptr, 0, nullptr, 0, nullptr, 0,
                                     testDialogs, sizeof testDialogs / sizeof testDialogs[0],
                                     pointers, 1, helpTables, 1};
    return module;
}

// A session with the test module bound.
class DialogSession : public PmSessionFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PmSessionFixture::SetUp());
        WinBindModuleResources(TEST_MODULE, &testModule());
    }

    void TearDown() override
    {
        WinSetMessageBoxHook(nullptr);
        WinBindModuleResources(TEST_MODULE, nullptr);
        PmSessionFixture::TearDown();
    }

    // Delivers what the queue holds and what Qt has pending, until done()
    // or until a bounded number of rounds have passed.
    void pumpUntil(const std::function<bool()>& done, int rounds = 200) const
    {
        for (int i = 0; i < rounds && !done(); ++i) {
            QMSG qmsg{};
            while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
};

}  // namespace dlgtest
