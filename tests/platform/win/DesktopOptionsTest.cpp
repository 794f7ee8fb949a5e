// Qt's standard command-line options: which arguments they are, and that the
// application WinInitialize makes takes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/pmext.h"
#include "platform/win/pmwin.h"

namespace {

TEST(DesktopOptions, QtsOwnOptionsAndTheArgumentsTheyTake)
{
    const struct {
        const char* arg;
        ULONG taken;
    } rows[] = {
        {"-platform", 2},
        {"--platform", 2},
        {"-display", 2},
        {"-style", 2},
        {"-stylesheet", 2},
        {"-qwindowgeometry", 2},
        {"-geometry", 2},
        {"-platformtheme", 2},
        {"-session", 2},
        {"-name", 2},
        {"-title", 2},
        {"-style=fusion", 1},
        {"--style=fusion", 1},
        {"-stylesheet=a.qss", 1},
        {"-reverse", 1},
        {"--reverse", 1},
        {"-nograb", 1},
        {"-dograb", 1},
        {"-sync", 1},
        {"-widgetcount", 1},
        // the program's own and other arguments
        {"--print", 0},
        {"--profile", 0},
        {"-h", 0},
        {"-", 0},
        {"--", 0},
        {"style", 0},
        {"-Style", 0},
        {"-styles", 0},
        {"---style", 0},
        {"", 0},
    };
    for (const auto& r : rows) EXPECT_EQ(WinQueryDesktopOption(r.arg), r.taken) << r.arg;
    EXPECT_EQ(WinQueryDesktopOption(nullptr), 0u);
}

// Tells on stderr what the application made with Qt's options took of them.
int ReportWhatTheApplicationTook()
{
    const PCSZ args[] = {"-style", "windows", "-reverse", "-qwindowtitle", "Clocks"};
    WinSetDesktopOptions(sizeof args / sizeof args[0], args);
    const HAB hab = WinInitialize(0);
    if (!hab) return 1;
    std::fprintf(stderr, "style %s, %s, arguments left: %d\n", qPrintable(QApplication::style()->name()),
                 QGuiApplication::isRightToLeft() ? "right to left" : "left to right",
                 int(QCoreApplication::arguments().size()));
    WinTerminate(hab);
    return 0;
}

// Qt keeps a style and -reverse for every later application of the process,
// so this one is made in a process of its own.
TEST(DesktopOptions, TheApplicationTakesThem)
{
    ASSERT_FALSE(QCoreApplication::instance());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(ReportWhatTheApplicationTook()), ::testing::ExitedWithCode(0),
                "style windows, right to left, arguments left: 1");
}

// A platform named on the command line is a desktop, display or not.
TEST(DesktopOptions, APlatformOptionNamesADesktop)
{
    ASSERT_FALSE(QCoreApplication::instance());
    const char* const vars[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::pair<const char*, std::string>> kept;
    for (const char* var : vars) {
        if (const char* value = std::getenv(var)) kept.emplace_back(var, value);
        unsetenv(var);
    }
    EXPECT_FALSE(WinDesktopAvailable());
    const PCSZ args[] = {"-platform", "offscreen"};
    WinSetDesktopOptions(2, args);
    EXPECT_TRUE(WinDesktopAvailable());
    const HAB hab = WinInitialize(0);
    EXPECT_TRUE(hab);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    if (hab) WinTerminate(hab);
    WinSetDesktopOptions(0, nullptr);
    for (const auto& [var, value] : kept) setenv(var, value.c_str(), 1);
}

}  // namespace
