// The connection to an X11 display, set up for a program that repaints a
// few small areas once a second and otherwise sleeps.
#include <QGuiApplication>

#include <dlfcn.h>
#include <sys/socket.h>

#include "platform/win/WinCore.h"

namespace pmwin {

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
