#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include "app/Horaveld.h"
#include "app/SettingsProfile.h"
#include "platform/win/WinInternal.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"
#include "SavedEnvironment.h"
#include "tests/platform/prf/ProfileTestSupport.h"

namespace {

QWidget* FindMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "Horaveld") return w;
    return nullptr;
}

struct Seen {
    bool found = false;
    SWP swp{};
    LONG cxScreen = 0, cyScreen = 0;
    bool frameless = false;
    int menusOpened = 0;
} seen;

BOOL CountMenu(HWND, HWND, LONG, LONG)
{
    ++seen.menusOpened;
    return TRUE;
}

// Looks at the window as the user would, then presses F3.
void InspectAndExit()
{
    QWidget* w = FindMainWindow();
    if (!w) {
        QTimer::singleShot(50, InspectAndExit);
        return;
    }
    seen.found = true;
    HWND frame = pmwin::windowOf(w);
    WinQueryWindowPos(frame, &seen.swp);
    seen.cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    seen.cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    seen.frameless = w->windowFlags() & Qt::FramelessWindowHint;
    QWidget* client = pmwin::widgetOf(WinWindowFromID(frame, FID_CLIENT));
    if (client) QTest::mouseClick(client, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    w->activateWindow();
    QTest::keyClick(w, Qt::Key_F3);
}

TEST(EntryRoutine, ShowsTheCentredWindowAndEndsWithF3)
{
    static int argc = 1;
    static char name[] = "horaveld";
    static char* argv[] = {name, nullptr};
    QApplication qapp(argc, argv);  // so a timer can be set before the program starts
    WinBindModuleResources(NULLHANDLE, &ProgramResources);
    WinSetPopupMenuHook(CountMenu);
    // The first timer runs inside the program's own message loop.
    QTimer::singleShot(100, InspectAndExit);
    prftest::ScratchDir dir;
    const std::string profile = dir.File("horaveld.ini");
    SetSettingsProfileFile(profile.c_str());
    EXPECT_EQ(RunHoraveld(), 0);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.swp.cx, 250);
    EXPECT_EQ(seen.swp.cy, 175);
    EXPECT_EQ(seen.swp.x, (seen.cxScreen - 250) / 2);
    EXPECT_EQ(seen.swp.y, (seen.cyScreen - 175) / 2);
    EXPECT_TRUE(seen.frameless) << "without a saved preference the window has no title bar";
    EXPECT_EQ(seen.menusOpened, 1);
    // F3 saved where the window was.
    HINI hini = PrfOpenProfileReadOnly(NULLHANDLE, profile.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    EXPECT_EQ(prftest::Get(hini, "ClockData", "Count"), std::string("\2\0", 2));
    LONG left = 0, width = 0;
    EXPECT_EQ(ReadProfileItem(&left, 4, hini, "Position", "Left"), 1u);
    EXPECT_EQ(ReadProfileItem(&width, 4, hini, "Position", "Width"), 1u);
    EXPECT_EQ(left, seen.swp.x);
    EXPECT_EQ(width, seen.swp.cx);
    PrfCloseProfile(hini);
}

TEST(EntryRoutine, WithoutADesktopReportsTheFailureAndFails)
{
    const SavedEnvironment display{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    int rc = RunHoraveld();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(rc, 0);
    EXPECT_NE(err.find("Program Initialization Error"), std::string::npos) << err;
    EXPECT_NE(err.find("WinInitialize() failed."), std::string::npos) << err;
}

}  // namespace
