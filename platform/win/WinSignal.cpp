// Signals as messages: a handler that only writes the signal's number to a
// pipe, and a socket notifier that posts the chosen message from the loop.
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/win/WinCore.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

// Both ends of the pipe from the handler to the message loop, for the life
// of the process.
class SignalPipe {
public:
    SignalPipe()
    {
        if (::pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
    }
    ~SignalPipe()
    {
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    bool ok() const { return fds_[0] >= 0; }
    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }

private:
    int fds_[2];
};

// What the handler may touch: plain values, set before it is installed.
volatile sig_atomic_t handlerWriteFd = -1;
volatile sig_atomic_t pendingSignal[NSIG];

extern "C" void onSignal(int signo)
{
    // The program has not come back to its loop since the last one: it is
    // stuck, so this one ends it.
    if (pendingSignal[signo]) {
        ::signal(signo, SIG_DFL);
        ::raise(signo);
        return;
    }
    pendingSignal[signo] = 1;
    int savedErrno = errno;
    unsigned char byte = static_cast<unsigned char>(signo);
    (void)!::write(handlerWriteFd, &byte, 1);
    errno = savedErrno;
}

struct SignalTarget {
    HWND hwnd;
    ULONG msg;
};

struct SignalState {
    SignalPipe pipe;
    std::map<int, SignalTarget> targets;
    QPointer<QSocketNotifier> notifier;  // dies with the application object
};

SignalState& signalState()
{
    static SignalState s;
    return s;
}

void postPendingSignals()
{
    SignalState& s = signalState();
    unsigned char bytes[64];
    ssize_t n;
    while ((n = ::read(s.pipe.readEnd(), bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            int signo = bytes[i];
            if (signo >= NSIG) continue;
            pendingSignal[signo] = 0;
            auto it = s.targets.find(signo);
            if (it != s.targets.end()) WinPostMsg(it->second.hwnd, it->second.msg, MPVOID, MPVOID);
        }
    }
}

bool ensureNotifier(SignalState& s)
{
    if (s.notifier) return true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    s.notifier = new QSocketNotifier(s.pipe.readEnd(), QSocketNotifier::Read, app);
    QObject::connect(s.notifier.data(), &QSocketNotifier::activated, app, [] { postPendingSignals(); });
    return true;
}

bool installHandler(int signo)
{
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(signo, &sa, nullptr) == 0;
}

}  // namespace
}  // namespace pmwin

using namespace pmwin;

BOOL WinPostMsgOnSignal(int signo, HWND hwnd, ULONG msg)
{
    if (signo <= 0 || signo >= NSIG || signo == SIGKILL || signo == SIGSTOP) return FALSE;
    if (!currentHab()) return FALSE;
    SignalState& s = signalState();
    if (!s.pipe.ok() || !ensureNotifier(s)) return FALSE;
    handlerWriteFd = s.pipe.writeEnd();
    s.targets[signo] = SignalTarget{hwnd, msg};
    pendingSignal[signo] = 0;
    return installHandler(signo) ? TRUE : FALSE;
}
