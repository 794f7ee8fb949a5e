// Tray icons: the tooltip, what the owner is told, and their end.
#include "CoreFixture.h"

#include <QCursor>
#include <QPointer>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QToolTip>

#include "platform/win/WinCore.h"
#include "platform/win/WinTrayIcon.h"

namespace {

class TrayIcons : public CoreTest {
protected:
    HWND owner = NULLHANDLE, tray = NULLHANDLE;

    void SetUp() override
    {
        CoreTest::SetUp();
        owner = MakeWindow(HWND_DESKTOP, 100, 100, 200, 100);
        tray = WinCreateTrayIcon(owner, 7000, NULLHANDLE);
        ASSERT_TRUE(tray);
        received.clear();
    }
};

TEST_F(TrayIcons, TheWindowTextIsTheTooltip)
{
    QSystemTrayIcon* icon = pmwin::trayIconOf(tray);
    ASSERT_TRUE(icon);
    ASSERT_TRUE(WinSetWindowText(tray, "Tokyo  15:04\nParis  07:04"));
    EXPECT_EQ(icon->toolTip(), QString("Tokyo  15:04\nParis  07:04"));
    CHAR sz[64];
    WinQueryWindowText(tray, sizeof sz, sz);
    EXPECT_STREQ(sz, "Tokyo  15:04\nParis  07:04");
}

QStringList qtMessages;
void keepQtMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    qtMessages.push_back(message);
}

// Off screen, as on Wayland without a status-icon service, Qt has no tray
// to show the icon in; shown anyway, it looked for an X11 one and warned.
TEST_F(TrayIcons, WithoutATrayTheIconStaysHiddenAndQuiet)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    qtMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepQtMessage);
    const HWND second = WinCreateTrayIcon(owner, 7001, NULLHANDLE);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(second);
    EXPECT_TRUE(qtMessages.isEmpty()) << qtMessages.join("\n").toStdString();
    ASSERT_TRUE(pmwin::trayIconOf(second));
    EXPECT_FALSE(pmwin::trayIconOf(second)->isVisible());
    ASSERT_TRUE(WinSetWindowText(second, "Tokyo  15:04"));
    EXPECT_EQ(pmwin::trayIconOf(second)->toolTip(), QString("Tokyo  15:04")) << "kept for when it shows";
    WinDestroyWindow(second);
}

TEST_F(TrayIcons, ATooltipShownGoesOnWithTheText)
{
    WinSetWindowText(tray, "Tokyo  15:04:05");
    QToolTip::showText(QPoint(40, 40), "Tokyo  15:04:05");
    ASSERT_TRUE(QToolTip::isVisible());
    WinSetWindowText(tray, "Tokyo  15:04:06");
    EXPECT_EQ(QToolTip::text(), QString("Tokyo  15:04:06"));
    QToolTip::showText(QPoint(40, 40), "another window's tip");
    WinSetWindowText(tray, "Tokyo  15:04:07");
    EXPECT_EQ(QToolTip::text(), QString("another window's tip")) << "only the icon's own";
    QToolTip::hideText();
}

TEST_F(TrayIcons, ClicksAndMenuRequestsAreToldToTheOwner)
{
    QSystemTrayIcon* icon = pmwin::trayIconOf(tray);
    ASSERT_TRUE(icon);
    struct Row {
        const char* name;
        QSystemTrayIcon::ActivationReason reason;
        USHORT notice;  // 0: none
    } rows[] = {
        {"click", QSystemTrayIcon::Trigger, TN_CLICKED},
        {"menu", QSystemTrayIcon::Context, TN_CONTEXTMENU},
        {"double click, after the click it ends", QSystemTrayIcon::DoubleClick, 0},
        {"middle click", QSystemTrayIcon::MiddleClick, 0},
    };
    for (const Row& r : rows) {
        received.clear();
        emit icon->activated(r.reason);
        auto notices = Of(owner, WM_CONTROL);
        ASSERT_EQ(notices.size(), r.notice ? 1u : 0u) << r.name << ": sent at once";
        if (!r.notice) continue;
        EXPECT_EQ(SHORT1FROMMP(notices[0].mp1), 7000) << r.name;
        EXPECT_EQ(SHORT2FROMMP(notices[0].mp1), r.notice) << r.name;
        POINTL ptl = pmwin::qtPointToDesktop(QCursor::pos());
        EXPECT_EQ(SHORT(SHORT1FROMMP(notices[0].mp2)), ptl.x) << r.name << ": where the pointer is";
        EXPECT_EQ(SHORT(SHORT2FROMMP(notices[0].mp2)), ptl.y) << r.name;
    }
}

TEST_F(TrayIcons, DestroyingTheWindowTakesTheIconAway)
{
    QPointer<QSystemTrayIcon> icon = pmwin::trayIconOf(tray);
    ASSERT_TRUE(icon);
    ASSERT_TRUE(WinDestroyWindow(tray));
    EXPECT_TRUE(icon.isNull());
    EXPECT_EQ(WinCreateTrayIcon(NULLHANDLE, 1, NULLHANDLE), NULLHANDLE) << "no owner";
}

}  // namespace
