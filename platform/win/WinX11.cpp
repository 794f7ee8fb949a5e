// The connection to an X11 display, set up for a program that repaints a
// few small areas once a second and otherwise sleeps; and what the window
// manager is asked to keep a window at hand.
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>
#include <sys/socket.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win/WinCore.h"
#include "platform/win/WinX11.h"
#include "platform/win/pmext.h"

namespace pmwin {

xcb_connection_t* displayConnection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

namespace {

xcb_window_t rootWindow(xcb_connection_t* c)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property (atoms or cardinals).
std::vector<uint32_t> queryProperty(xcb_connection_t* c, xcb_window_t win, xcb_atom_t property, xcb_atom_t type)
{
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, win, property, type, 0, 4096), nullptr));
    if (!r || r->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(r.get()) / 4);
}

bool contains(const std::vector<uint32_t>& values, uint32_t v)
{
    for (uint32_t x : values)
        if (x == v) return true;
    return false;
}

bool isMapped(xcb_connection_t* c, xcb_window_t win)
{
    Reply<xcb_get_window_attributes_reply_t> r(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, win), nullptr));
    return r && r->map_state != XCB_MAP_STATE_UNMAPPED;
}

// A request to the window manager about a managed window (EWMH: sent to
// the root, source 1 = an application).
void sendToWindowManager(xcb_connection_t* c, xcb_window_t root, xcb_window_t win, xcb_atom_t type,
                         const uint32_t (&data)[5])
{
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = win;
    ev.type = type;
    std::memcpy(ev.data.data32, data, sizeof data);
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
}

constexpr uint32_t kAllDesktops = 0xFFFFFFFF;
constexpr uint32_t kStateRemove = 0, kStateAdd = 1, kSourceApplication = 1;

// The EWMH atoms that keep a window on every workspace, each NONE where the
// window manager does not list it: window managers differ in which form
// they follow (the desktop number 0xFFFFFFFF, the sticky state).
struct AllDesktopsAtoms {
    xcb_atom_t desktop, state, sticky;
};

AllDesktopsAtoms allDesktopsAtoms(xcb_connection_t* c, xcb_window_t root)
{
    std::vector<uint32_t> supported = queryProperty(c, root, internAtom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    auto listed = [&](const char* name) {
        xcb_atom_t a = internAtom(c, name);
        return contains(supported, a) ? a : xcb_atom_t{XCB_ATOM_NONE};
    };
    return {listed("_NET_WM_DESKTOP"), internAtom(c, "_NET_WM_STATE"), listed("_NET_WM_STATE_STICKY")};
}

// Before the window is mapped the window manager reads its properties.
void setUnmappedOnAllDesktops(xcb_connection_t* c, xcb_window_t win, bool fAll, const AllDesktopsAtoms& a)
{
    if (a.desktop && fAll)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, a.desktop, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
    else if (a.desktop)
        xcb_delete_property(c, win, a.desktop);
    if (!a.sticky) return;
    std::vector<uint32_t> kept;
    for (uint32_t s : queryProperty(c, win, a.state, XCB_ATOM_ATOM))
        if (s != a.sticky) kept.push_back(s);
    if (fAll) kept.push_back(a.sticky);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, a.state, XCB_ATOM_ATOM, 32, static_cast<uint32_t>(kept.size()),
                        kept.data());
}

// A mapped window is the window manager's: it is asked.
void askOnAllDesktops(xcb_connection_t* c, xcb_window_t root, xcb_window_t win, bool fAll, const AllDesktopsAtoms& a)
{
    if (a.desktop) {
        std::vector<uint32_t> now = queryProperty(c, root, internAtom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
        const uint32_t current = now.empty() ? 0 : now[0];
        sendToWindowManager(c, root, win, a.desktop, {fAll ? kAllDesktops : current, kSourceApplication, 0, 0, 0});
    }
    if (a.sticky)
        sendToWindowManager(c, root, win, a.state, {fAll ? kStateAdd : kStateRemove, a.sticky, 0, kSourceApplication, 0});
}

}  // namespace

ULONG x11FrameHintSupport()
{
    xcb_connection_t* c = displayConnection();
    if (!c) return 0;
    std::vector<uint32_t> supported = queryProperty(c, rootWindow(c), internAtom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    ULONG fl = 0;
    if (contains(supported, internAtom(c, "_NET_WM_STATE_ABOVE"))) fl |= FHF_ONTOP;
    if (contains(supported, internAtom(c, "_NET_WM_DESKTOP")) ||
        contains(supported, internAtom(c, "_NET_WM_STATE_STICKY")))
        fl |= FHF_ALLDESKTOPS;
    return fl;
}

void x11SetOnAllDesktops(QWidget* top, bool fAll)
{
    xcb_connection_t* c = displayConnection();
    // The desktop's window of the widget's QWindow: the widget's own id may
    // still name a window Qt has replaced.
    QWindow* handle = top->windowHandle();
    const auto win = static_cast<xcb_window_t>(handle && handle->handle() ? handle->winId() : 0);
    if (!c || !win) return;
    const xcb_window_t root = rootWindow(c);
    const AllDesktopsAtoms atoms = allDesktopsAtoms(c, root);
    if (isMapped(c, win))
        askOnAllDesktops(c, root, win, fAll, atoms);
    else
        setUnmappedOnAllDesktops(c, win, fAll, atoms);
    xcb_flush(c);
}

void prepareDisplayConnection()
{
    // With shared memory each repaint of an area the server may still be
    // reading first waits for a round trip, which wakes the X event thread
    // and the server every second; the few kilobytes a tick repaints cost
    // less to send. Whoever sets the variable decides.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

void tuneDisplayConnection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    // The X library is loaded with the platform plugin; nothing links to it.
    using FileDescriptorOf = int (*)(xcb_connection_t*);
    auto fileDescriptorOf = reinterpret_cast<FileDescriptorOf>(dlsym(RTLD_DEFAULT, "xcb_get_file_descriptor"));
    if (!fileDescriptorOf) return;
    // A tick's images go out in one write instead of waiting for the server
    // to take each in turn (the system caps the size where it allows less).
    const int bytes = 4 << 20;
    ::setsockopt(fileDescriptorOf(x11->connection()), SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

}  // namespace pmwin
