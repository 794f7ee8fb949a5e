#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <csignal>
#include <cstdlib>
#include <string>

#include "app/AppData.h"
#include "app/Horaveld.h"
#include "app/SettingsProfile.h"
#include "panel/DisplayPanel.h"
#include "platform/win/WinInternal.h"
#include "platform/win/pmext.h"
#include "record/PanelData.h"
#include "resources/Resources.h"
#include "tests/platform/prf/PrfFixture.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Names the settings file as --profile does, for the life of the object.
class ScopedProfileFile {
public:
    explicit ScopedProfileFile(const std::string& path) { SetSettingsProfileFile(path.c_str()); }
    ~ScopedProfileFile() { SetSettingsProfileFile(nullptr); }
    ScopedProfileFile(const ScopedProfileFile&) = delete;
    ScopedProfileFile& operator=(const ScopedProfileFile&) = delete;
};

// The application object made before the program starts, so that a test
// can set a timer that runs inside the program's own loop.
struct ProgramApplication {
    int argc = 1;
    char name[9] = "horaveld";
    char* argv[2] = {name, nullptr};
    QApplication qapp{argc, argv};
    ProgramApplication() { WinBindModuleResources(NULLHANDLE, &ProgramResources); }
};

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
    ProgramApplication program;
    WinSetPopupMenuHook(CountMenu);
    // The first timer runs inside the program's own message loop.
    QTimer::singleShot(100, InspectAndExit);
    prftest::ScratchDir dir;
    const std::string profile = dir.File("horaveld.ini");
    ScopedProfileFile named(profile);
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

struct ResetSeen {
    bool answered = false;
    QRect box, screen;
    QWidget* boxParent = nullptr;
    bool windowOnScreen = false;
    USHORT count = 0;
    std::u16string descriptions[2];
} resetSeen;

std::u16string DescriptionOf(HWND hwndPanel)
{
    WTDPANELDATA d{};
    d.cb = WTD_RECORD_SIZE;
    WinSendMsg(hwndPanel, WTDM_QUERYRECORD, MPFROMP(&d), MPVOID);
    std::u16string s;
    for (const UniChar* p = d.uniDesc; *p; ++p) s += char16_t(*p);
    return s;
}

// Once the window is on the screen, looks at its clocks and presses F3.
void InspectClocksAndExit()
{
    QWidget* w = FindMainWindow();
    if (!w || !w->windowHandle() || !w->windowHandle()->isVisible()) {
        QTimer::singleShot(50, InspectClocksAndExit);
        return;
    }
    resetSeen.windowOnScreen = true;
    HWND client = WinWindowFromID(pmwin::windowOf(w), FID_CLIENT);
    const auto* pApp = static_cast<const AppData*>(WinQueryWindowPtr(client, QWL_USER));
    resetSeen.count = pApp->count;
    for (USHORT i = 0; i < 2 && i < pApp->count; ++i) resetSeen.descriptions[i] = DescriptionOf(pApp->panels[i]);
    w->activateWindow();
    QTest::keyClick(w, Qt::Key_F3);
}

// Answers the reset prompt with Enter, as a new user would.
void PressEnterOnResetPrompt()
{
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
    if (!box) {
        QTimer::singleShot(50, PressEnterOnResetPrompt);
        return;
    }
    resetSeen.answered = box->windowTitle() == "Reset Configuration";
    resetSeen.box = box->geometry();
    resetSeen.boxParent = box->parentWidget();
    resetSeen.screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTimer::singleShot(0, InspectClocksAndExit);
    QTest::keyClick(box, Qt::Key_Return);
}

TEST(EntryRoutine, OkOnTheResetPromptShowsTheWindowWithDefaultClocks)
{
    ProgramApplication program;
    prftest::ScratchDir dir;
    const std::string profile = dir.File("horaveld.ini");
    {
        // Two clocks saved by a program whose record was 600 bytes long.
        HINI hini = PrfOpenProfile(NULLHANDLE, profile.c_str());
        ASSERT_NE(hini, NULLHANDLE);
        prftest::Put(hini, "ClockData", "Count", std::string("\2\0", 2));
        prftest::Put(hini, "ClockData", "WTDPanel00", std::string(600, '\0'));
        ASSERT_TRUE(PrfCloseProfile(hini));
    }
    ScopedProfileFile named(profile);
    QTimer::singleShot(100, PressEnterOnResetPrompt);
    EXPECT_EQ(RunHoraveld(), 0);
    ASSERT_TRUE(resetSeen.answered);
    EXPECT_EQ(resetSeen.boxParent, nullptr) << "the window is not shown yet; the prompt stands alone";
    EXPECT_LE((resetSeen.box.center() - resetSeen.screen.center()).manhattanLength(), 4)
        << "the prompt is centred on the screen, not at " << resetSeen.box.x() << "," << resetSeen.box.y();
    ASSERT_TRUE(resetSeen.windowOnScreen);
    EXPECT_EQ(resetSeen.count, 2);
    EXPECT_EQ(resetSeen.descriptions[0], u"(Local Time)");
    EXPECT_EQ(resetSeen.descriptions[1], u"(Local Time)");
    // F3 wrote the new records over the old one.
    HINI hini = PrfOpenProfileReadOnly(NULLHANDLE, profile.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    EXPECT_EQ(prftest::Get(hini, "ClockData", "WTDPanel00").value_or("").size(), size_t(WTD_RECORD_SIZE));
    PrfCloseProfile(hini);
}

struct SignalSeen {
    std::string profile;
    HINI held = NULLHANDLE;
    int boxes = 0;
} signalSeen;

ULONG CountBox(const MSGBOXINFO*)
{
    ++signalSeen.boxes;
    return MBID_OK;
}

// Once the window is up, another program holds the profile in the middle of
// its own save, and the session ends with SIGTERM.
void HoldProfileAndTerminate()
{
    if (!FindMainWindow()) {
        QTimer::singleShot(50, HoldProfileAndTerminate);
        return;
    }
    signalSeen.held = PrfOpenProfile(NULLHANDLE, signalSeen.profile.c_str());
    PrfWriteProfileData(signalSeen.held, "Other", "Key", "x", 1);
    ::raise(SIGTERM);
}

TEST(EntryRoutine, ASignalWhoseSaveFailsEndsAtOnceWithExitCodeOne)
{
    ProgramApplication program;
    WinSetMessageBoxHook(CountBox);
    prftest::ScratchDir dir;
    signalSeen.profile = dir.File("horaveld.ini");
    ScopedProfileFile named(signalSeen.profile);
    QTimer::singleShot(100, HoldProfileAndTerminate);
    testing::internal::CaptureStderr();
    int rc = RunHoraveld();
    std::string err = testing::internal::GetCapturedStderr();
    WinSetMessageBoxHook(nullptr);
    PrfCloseProfile(signalSeen.held);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(signalSeen.boxes, 0) << "nobody is there to answer a box";
    EXPECT_NE(err.find("horaveld: The settings could not be saved in " + signalSeen.profile), std::string::npos)
        << err;
}

TEST(EntryRoutine, WithoutADesktopReportsTheFailureAndFails)
{
    ScopedEnv platform("QT_QPA_PLATFORM", nullptr), display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    int rc = RunHoraveld();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(rc, 0);
    EXPECT_NE(err.find("Program Initialization Error"), std::string::npos) << err;
    EXPECT_NE(err.find("WinInitialize() failed."), std::string::npos) << err;
}

}  // namespace
