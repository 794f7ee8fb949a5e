// Strings, pointers, libraries, system values, the anchor block and the
// program's directory.
#include "CoreFixture.h"

#include <QCursor>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "tests/support/ScopedEnv.h"

namespace {

const RESSTRING strings[] = {
    {10000, "Horaveld"},
    {10101, "Delete clock %u?"},
    {10002, ""},
};

class Resources : public CoreTest {
protected:
    RESMODULE module = {};
    void SetUp() override
    {
        CoreTest::SetUp();
        module.strings = strings;
        module.cStrings = 3;
        WinBindModuleResources(NULLHANDLE, &module);
    }
    void TearDown() override
    {
        WinBindModuleResources(NULLHANDLE, nullptr);
        CoreTest::TearDown();
    }
};

TEST_F(Resources, LoadStringCopiesWhatFitsAndTerminates)
{
    struct Row {
        const char* name;
        ULONG id;
        LONG cchMax;
        const char* text;
        LONG length;
    } rows[] = {
        {"fits", 10000, 64, "Horaveld", 8},
        {"exactly", 10000, 9, "Horaveld", 8},
        {"truncated", 10000, 5, "Hora", 4},
        {"room for the terminator only", 10101, 1, "", 0},
        {"empty string", 10002, 16, "", 0},
        {"missing id", 4711, 16, "", 0},
    };
    for (const Row& r : rows) {
        CHAR buf[64];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(WinLoadString(hab, NULLHANDLE, r.id, r.cchMax, buf), r.length) << r.name;
        EXPECT_STREQ(buf, r.text) << r.name;
    }
    CHAR buf[8] = "x";
    EXPECT_EQ(WinLoadString(hab, 0x99, 10000, sizeof buf, buf), 0) << "a module without resources";
    EXPECT_STREQ(buf, "");
}

TEST_F(Resources, TheConfigurationLibraryLoadsUnderAnySpelling)
{
    struct Row {
        const char* name;
        const char* lib;
        bool loads;
    } rows[] = {
        {"as the program names it", "WPCONFIG.DLL", true},
        {"lower case", "wpconfig.dll", true},
        {"without extension", "WPCONFIG", true},
        {"with an OS/2 path", "C:\\OS2\\DLL\\WPCONFIG.DLL", true},
        {"with a Unix path", "/usr/lib/wpconfig.dll", true},
        {"unknown", "PMCTLS.DLL", false},
        {"similar name", "WPCONFIGX.DLL", false},
    };
    for (const Row& r : rows) {
        HLIB h = WinLoadLibrary(hab, r.lib);
        EXPECT_EQ(h != NULLHANDLE, r.loads) << r.name;
        if (h) {
            EXPECT_TRUE(WinDeleteLibrary(hab, h)) << r.name;
        }
    }
    EXPECT_FALSE(WinDeleteLibrary(hab, 0x1234));
}

TEST_F(Resources, SystemValuesDescribeTheDesktop)
{
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), screen.width());
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), screen.height());
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXICON), 32);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYICON), 32);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYMOTIONSTART), QApplication::startDragDistance());
    RECTL desktop;
    ASSERT_TRUE(WinQueryWindowRect(HWND_DESKTOP, &desktop));
    EXPECT_EQ(desktop.xRight, screen.width());
}

TEST_F(Resources, MissingPointersAreNotLoaded)
{
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 1), NULLHANDLE);
    EXPECT_TRUE(pmwin::iconOf(0x4242).isNull());
    EXPECT_FALSE(WinDestroyPointer(0x4242));
}

TEST(ProgramDir, IsTheDirectoryOfTheRunningProgramWithASlash)
{
    CHAR dir[4096];
    LONG n = WinQueryProgramDir(sizeof dir, dir);
    ASSERT_GT(n, 1);
    EXPECT_EQ(dir[n - 1], '/');
    EXPECT_TRUE(QFileInfo(QString::fromLocal8Bit(dir)).isDir());
    EXPECT_TRUE(QFileInfo(QString::fromLocal8Bit(dir) + "test_platform_win").exists());
    CHAR tiny[2];
    EXPECT_EQ(WinQueryProgramDir(sizeof tiny, tiny), 0) << "a buffer too small gets nothing";
}

// Clears an environment variable for the life of the object.
TEST(Anchor, WithoutADesktopInitializeFailsQuietly)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ScopedEnv a("QT_QPA_PLATFORM", nullptr), b("DISPLAY", nullptr), c("WAYLAND_DISPLAY", nullptr);
    EXPECT_FALSE(WinDesktopAvailable());
    EXPECT_EQ(WinInitialize(0), NULLHANDLE);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), PMERR_NOT_IN_A_PM_SESSION);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(Anchor, InitializeMakesTheApplicationAndTerminateEndsIt)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    HAB hab = WinInitialize(0);
    ASSERT_TRUE(hab);
    EXPECT_EQ(pmwin::currentHab(), hab);
    EXPECT_EQ(QCoreApplication::applicationName(), "Horaveld");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "horaveld");
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_TRUE(hmq);
    EXPECT_EQ(WinCreateMsgQueue(hab, 0), NULLHANDLE) << "one queue per thread";
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_MSG_QUEUE_ALREADY_EXISTS);
    EXPECT_EQ(WinGetLastError(hab), 0u) << "reading the error clears it";
    HWND left = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "left open", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 0,
                                nullptr, nullptr);
    ASSERT_TRUE(left);
    EXPECT_TRUE(WinDestroyMsgQueue(hmq));
    EXPECT_TRUE(WinTerminate(hab));
    EXPECT_FALSE(WinIsWindow(hab, left)) << "terminating destroys what is left";
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(WinTerminate(hab));
}

// The desktop may still hold events for the application when the session
// ends (here the pointer's move); the next session must not receive them.
TEST(Anchor, ASessionStartsCleanlyAfterOneThatLeftDesktopEventsBehind)
{
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE(session);
        HAB hab = WinInitialize(0);
        ASSERT_TRUE(hab);
        HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "pointer", WS_VISIBLE, 0, 0, 100, 100, NULLHANDLE,
                                     HWND_TOP, 0, nullptr, nullptr);
        ASSERT_TRUE(frame);
        QCursor::setPos(10 + session, 10);
        EXPECT_TRUE(WinTerminate(hab));
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
    }
}

TEST(Anchor, AnApplicationMadeByTheCallerIsKept)
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    HAB hab = WinInitialize(0);
    ASSERT_TRUE(hab);
    EXPECT_TRUE(WinTerminate(hab));
    EXPECT_EQ(QCoreApplication::instance(), app.get());
}

}  // namespace
