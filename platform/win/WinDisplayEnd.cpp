// The display going away under a running program (a logout that sends no
// signal, a display server that crashed). Qt's platform plugin says so and
// then ends the process at once, with exit(1) on X11 and _exit(1) on
// Wayland; exit() would take the windows down while what they use is being
// destroyed. So the notice itself ends the run as the end of a session does.
#include <QCoreApplication>
#include <QThread>

#include <unistd.h>

#include <cerrno>  // program_invocation_short_name
#include <cstdio>

#include "platform/win/WinCore.h"

namespace pmwin {
namespace {

bool isDisplayEndNotice(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

[[noreturn]] void endRun(const QByteArray& notice)
{
    if (currentHab()) saveAllApplications();
    std::fprintf(stderr, "%s: lost the display: %s\n", program_invocation_short_name, notice.constData());
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

bool endOnDisplayEndNotice(const QString& message)
{
    if (!isDisplayEndNotice(message)) return false;
    const QByteArray notice = message.toLocal8Bit();
    if (onMainThread()) endRun(notice);
    // Only the message loop's thread may run window procedures, and the
    // thread that saw the end (Wayland's reader) ends the process as soon
    // as this returns: it waits a while for the loop to end the run.
    QObject* app = QCoreApplication::instance();
    if (!app) return false;
    QMetaObject::invokeMethod(app, [notice] { endRun(notice); }, Qt::QueuedConnection);
    QThread::sleep(5);
    return false;
}

}  // namespace pmwin
