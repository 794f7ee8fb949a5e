// Every window of the program on X11 takes the screen's own colormap.
//
// Qt gives each window a colormap of its own making, even for the screen's
// default visual. The server draws such windows as any other, but a screen
// grab that reads the screen colormap by colormap (xwd -root) shows black a
// window that shares such a colormap with another of the program's windows
// and lies wholly inside it: a dialog centred over its notebook, a message
// box over the clocks. With the screen's colormap there is only the one.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include "platform/win/WinCore.h"
#include "platform/win/WinX11.h"

namespace pmwin {
namespace {

const xcb_screen_t* screenOfRoot(xcb_connection_t* c, xcb_window_t root)
{
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        if (it.data->root == root) return it.data;
    return nullptr;
}

// Only a window of the screen's default visual can take its colormap (an
// ARGB window keeps the one made for its visual).
void takeScreenColormap(xcb_connection_t* c, xcb_window_t win)
{
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, win), nullptr));
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, win), nullptr));
    if (!geometry || !attributes) return;
    const xcb_screen_t* screen = screenOfRoot(c, geometry->root);
    if (!screen || attributes->visual != screen->root_visual || attributes->colormap == screen->default_colormap)
        return;
    const uint32_t colormap = screen->default_colormap;
    xcb_change_window_attributes(c, win, XCB_CW_COLORMAP, &colormap);
    xcb_flush(c);
}

// Sees each native window as Qt creates it, before it is mapped.
class ScreenColormap : public QObject {
public:
    explicit ScreenColormap(QObject* app) : QObject(app) { app->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::PlatformSurface || !watched->isWindowType()) return false;
        if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() != QPlatformSurfaceEvent::SurfaceCreated)
            return false;
        auto* window = static_cast<QWindow*>(watched);
        if (xcb_connection_t* c = displayConnection(); c && window->handle())
            takeScreenColormap(c, static_cast<xcb_window_t>(window->winId()));
        return false;
    }
};

}  // namespace

void useScreenColormap()
{
    QCoreApplication* app = QCoreApplication::instance();
    static const char* const name = "pmwin.screenColormap";
    if (!app || !displayConnection() || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    (new ScreenColormap(app))->setObjectName(name);
}

}  // namespace pmwin
