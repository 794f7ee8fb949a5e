#include "platform/help/HelpWindow.h"

#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/win/WinInternal.h"

namespace pmwin {

namespace {

constexpr PCSZ HELP_WINDOW_CLASS = "PMHelpWindow";
constexpr LONG HELP_WINDOW_CX = 520;
constexpr LONG HELP_WINDOW_CY = 600;

// Closing only hides: the instance shows the same window again.
MRESULT EXPENTRY HelpWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CLOSE) {
        WinShowWindow(hwnd, FALSE);
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

QTextBrowser* browserOf(HWND hwnd)
{
    QWidget* w = widgetOf(hwnd);
    return w ? w->findChild<QTextBrowser*>() : nullptr;
}

void fillHelpWidget(HWND hwnd, QWidget* w, PCSZ pszTitle)
{
    w->setWindowTitle(QString::fromUtf8(pszTitle ? pszTitle : ""));
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser(w);
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(true);
    layout->addWidget(browser);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    esc->setContext(Qt::WindowShortcut);
    QObject::connect(esc, &QShortcut::activated, w, [hwnd] { WinShowWindow(hwnd, FALSE); });
}

// A document that names itself ("Horaveld Help") gives the window its
// title; the instance's title is for one that does not.
void takeDocumentTitle(HWND hwnd, const QString& title)
{
    QWidget* w = widgetOf(hwnd);
    if (title.isEmpty() || !w) return;
    WinSetWindowText(hwnd, title.toUtf8().constData());
    w->setWindowTitle(title);
}

}  // namespace

HWND createHelpWindow(PCSZ pszTitle)
{
    WinRegisterClass(currentHab(), HELP_WINDOW_CLASS, HelpWindowProc, 0, 0);
    const LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - HELP_WINDOW_CX) / 2;
    const LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - HELP_WINDOW_CY) / 2;
    const HWND hwnd = WinCreateWindow(HWND_DESKTOP, HELP_WINDOW_CLASS, pszTitle, 0, x, y, HELP_WINDOW_CX,
                                      HELP_WINDOW_CY, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
    if (!hwnd) return NULLHANDLE;
    QWidget* w = widgetOf(hwnd);
    if (!w) {
        WinDestroyWindow(hwnd);
        return NULLHANDLE;
    }
    fillHelpWidget(hwnd, w, pszTitle);
    return hwnd;
}

void showHelpDocument(HWND hwndHelp, const std::string& path, const std::string& anchor)
{
    QTextBrowser* browser = browserOf(hwndHelp);
    if (!browser) return;
    WinShowWindow(hwndHelp, TRUE);
    if (QWidget* w = widgetOf(hwndHelp)) {
        w->raise();
        w->activateWindow();
    }
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
    if (!anchor.empty()) url.setFragment(QString::fromStdString(anchor));
    browser->setSource(url);
    takeDocumentTitle(hwndHelp, browser->documentTitle());
    const QString name = QString::fromStdString(anchor);
    if (name.isEmpty()) {
        browser->verticalScrollBar()->setValue(0);
        return;
    }
    // Once more after layout, which a window shown just now may not have had.
    QTimer::singleShot(0, browser, [browser, name] { browser->scrollToAnchor(name); });
}

}  // namespace pmwin
