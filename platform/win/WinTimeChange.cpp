// Changes of the system clock and of the system's zone as posted messages.
// Qt's timers run on the monotonic clock, which stands still while the
// machine sleeps and ignores a clock that is set, so a timer armed for the
// next minute would come late by as much. A timer file on the real-time
// clock that is cancelled whenever that clock is set (also on resume) says
// when; the zone is the file /etc/localtime, usually a link that is
// replaced, so its directory is watched too.
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QSocketNotifier>

#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/win/WinCore.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

const char* const zoneFile = "/etc/localtime";
const char* const zoneDirectory = "/etc";

class TimerFile {
public:
    TimerFile() : fd_(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {}
    ~TimerFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    TimerFile(const TimerFile&) = delete;
    TimerFile& operator=(const TimerFile&) = delete;
    int fd() const { return fd_; }

    // Armed far ahead: it is only there to be cancelled.
    bool arm() const
    {
        itimerspec its = {};
        its.it_value.tv_sec = std::time(nullptr) + 10LL * 365 * 24 * 3600;
        return fd_ >= 0 && ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &its, nullptr) == 0;
    }

    // Empties the file after it became readable: cancelled or expired.
    void drain() const
    {
        uint64_t expirations;
        while (::read(fd_, &expirations, sizeof expirations) > 0) {
        }
    }

private:
    int fd_;
};

// What tells one zone file from another: the link's target and the file's
// identity and age.
std::string zoneFingerprint()
{
    std::string print;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(zoneFile, target, sizeof target);
    if (n > 0) print.assign(target, size_t(n));
    struct stat st = {};
    if (::stat(zoneFile, &st) == 0) {
        char identity[96];
        std::snprintf(identity, sizeof identity, "|%ju:%ju:%jd:%jd.%ld", uintmax_t(st.st_dev), uintmax_t(st.st_ino),
                      intmax_t(st.st_size), intmax_t(st.st_mtim.tv_sec), long(st.st_mtim.tv_nsec));
        print += identity;
    }
    return print;
}

struct Target {
    HWND hwnd;
    ULONG msg;
};

struct TimeChangeState {
    TimerFile timer;
    std::string zone;
    std::vector<Target> targets;
    QPointer<QObject> watchers;  // dies with the application object
};

TimeChangeState& state()
{
    static TimeChangeState s;
    return s;
}

void postToTargets()
{
    for (const Target& t : state().targets) WinPostMsg(t.hwnd, t.msg, MPVOID, MPVOID);
}

void clockWasSet()
{
    TimeChangeState& s = state();
    s.timer.drain();
    s.timer.arm();
    postToTargets();
}

void zoneMayHaveChanged(QFileSystemWatcher* watcher)
{
    // A replaced link is no longer watched.
    if (!watcher->files().contains(QString::fromLatin1(zoneFile))) watcher->addPath(QString::fromLatin1(zoneFile));
    TimeChangeState& s = state();
    std::string now = zoneFingerprint();
    if (now == s.zone) return;
    s.zone = std::move(now);
    postToTargets();
}

bool ensureWatchers(TimeChangeState& s)
{
    if (s.watchers) return true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !s.timer.arm()) return false;
    auto* owner = new QObject(app);
    s.watchers = owner;
    auto* notifier = new QSocketNotifier(s.timer.fd(), QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] { clockWasSet(); });
    s.zone = zoneFingerprint();
    auto* watcher = new QFileSystemWatcher(owner);
    watcher->addPath(QString::fromLatin1(zoneDirectory));
    watcher->addPath(QString::fromLatin1(zoneFile));
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, owner, [watcher] { zoneMayHaveChanged(watcher); });
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, owner,
                     [watcher] { zoneMayHaveChanged(watcher); });
    return true;
}

}  // namespace

void forgetTimeChangeTargets()
{
    state().targets.clear();
}

}  // namespace pmwin

using namespace pmwin;

BOOL WinPostMsgOnTimeChange(HWND hwnd, ULONG msg)
{
    if (!currentHab() || !findWindow(hwnd)) return FALSE;
    TimeChangeState& s = state();
    if (!ensureWatchers(s)) return FALSE;
    for (Target& t : s.targets)
        if (t.hwnd == hwnd) {
            t.msg = msg;
            return TRUE;
        }
    s.targets.push_back({hwnd, msg});
    return TRUE;
}
