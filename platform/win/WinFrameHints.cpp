// Frames kept at hand: above the other windows and on every workspace, as
// far as the desktop offers it; and what the desktop offers.
#include <QEvent>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWindow>

#include "platform/win/WinCore.h"
#include "platform/win/WinFrame.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

PFNFEATURESHOOK& featuresHook()
{
    static PFNFEATURESHOOK hook = nullptr;
    return hook;
}

// A window the desktop withdraws when it is hidden forgets its workspace,
// and Qt may replace it by a new one while it shows it with other
// decorations. So each show tells the window manager again: before the
// window is mapped, and once more when it is first exposed, when the
// window is the one that stays and the manager has taken it.
class HintKeeper : public QObject {
public:
    HintKeeper(HWND hwndFrame, QWidget* top) : QObject(top), hwnd_(hwndFrame), top_(top)
    {
        top->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == top_ && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
            watchWindow();
            pending_ = true;
            apply();
        } else if (watched == window_ && event->type() == QEvent::Expose && pending_ && window_->isExposed()) {
            pending_ = false;
            apply();
        }
        return false;
    }

private:
    void watchWindow()
    {
        QWindow* window = top_->windowHandle();
        if (window == window_) return;
        if (window_) window_->removeEventFilter(this);
        window_ = window;
        if (window_) window_->installEventFilter(this);
    }

    void apply()
    {
        FrameData* fd = frameData(findWindow(hwnd_, false));
        // A window never put on all desktops is left where the desktop puts it.
        if (fd && top_ && (fd->flHints & FHF_ALLDESKTOPS)) x11SetOnAllDesktops(top_, true);
    }

    HWND hwnd_;
    QPointer<QWidget> top_;
    QPointer<QWindow> window_;
    bool pending_ = false;
};

// Qt changes the flags of a shown window in place, where
// QWidget::setWindowFlags would hide it.
void applyOnTop(QWidget* top, bool fOnTop)
{
    Qt::WindowFlags f = top->windowFlags();
    f.setFlag(Qt::WindowStaysOnTopHint, fOnTop);
    if (f == top->windowFlags()) return;
    top->overrideWindowFlags(f);
    if (QWindow* window = top->windowHandle()) window->setFlags(f);
}

void applyHints(Window* w, FrameData* fd, ULONG flChanged)
{
    QWidget* top = w->widget;
    if (!top || !top->isWindow()) return;
    if (!fd->hintKeeper) fd->hintKeeper = new HintKeeper(w->hwnd, top);
    if (flChanged & FHF_ONTOP) applyOnTop(top, (fd->flHints & FHF_ONTOP) != 0);
    if (flChanged & FHF_ALLDESKTOPS) x11SetOnAllDesktops(top, (fd->flHints & FHF_ALLDESKTOPS) != 0);
}

}  // namespace

Qt::WindowFlags hintWindowFlags(const FrameData* fd)
{
    return (fd && (fd->flHints & FHF_ONTOP)) ? Qt::WindowStaysOnTopHint : Qt::WindowFlags();
}

}  // namespace pmwin

using namespace pmwin;

BOOL WinSetFrameHints(HWND hwndFrame, ULONG flMask, ULONG flHints)
{
    Window* w = findWindow(hwndFrame);
    FrameData* fd = frameData(w);
    if (!fd) {
        if (w) setLastError(PMERR_INVALID_HWND);
        return FALSE;
    }
    const ULONG flKnown = FHF_ONTOP | FHF_ALLDESKTOPS;
    const ULONG flNew = (fd->flHints & ~flMask) | (flHints & flMask & flKnown);
    const ULONG flChanged = flNew ^ fd->flHints;
    fd->flHints = flNew;
    applyHints(w, fd, flChanged);
    return TRUE;
}

ULONG WinQueryFrameHints(HWND hwndFrame)
{
    const FrameData* fd = frameData(findWindow(hwndFrame, false));
    return fd ? fd->flHints : 0;
}

ULONG WinQueryDesktopFeatures(void)
{
    ULONG fl = x11FrameHintSupport();
    if (QCoreApplication::instance() && QSystemTrayIcon::isSystemTrayAvailable()) fl |= DTF_TRAY;
    return featuresHook() ? featuresHook()(fl) : fl;
}

PFNFEATURESHOOK WinSetDesktopFeaturesHook(PFNFEATURESHOOK pfn)
{
    PFNFEATURESHOOK old = featuresHook();
    featuresHook() = pfn;
    return old;
}
