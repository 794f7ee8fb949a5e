// One running program per settings file: a lock file held with flock names
// the process that runs for the file (the kernel lets it go when that process
// ends, crashed or not), and a local socket beside it takes the requests of
// later starts to come to the front. Both go when the claim ends.
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "platform/win/pmext.h"

namespace pmwin {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The lock file and the socket of one settings file.
struct ClaimPaths {
    std::string lock, socket;
};

// FNV-1a: a stable name for a path, the same in every build and process.
uint64_t HashOf(const std::string& text)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

// The user's runtime folder, private to the user; else the temporary folder
// with the user's id in the names.
std::string RuntimePrefix()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/horaveld-";
    return "/tmp/horaveld-" + std::to_string(::getuid()) + "-";
}

// One file under its names and links: the path it resolves to, also before
// it exists.
std::string ResolvedPath(PCSZ pszFile)
{
    std::error_code ec;
    std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(pszFile, ec), ec);
    return ec ? std::string(pszFile) : path.string();
}

ClaimPaths PathsFor(PCSZ pszFile)
{
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashOf(ResolvedPath(pszFile))));
    std::string base = RuntimePrefix() + hash;
    return {base + ".lock", base + ".sock"};
}

bool SocketAddress(const std::string& path, sockaddr_un* addr)
{
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    if (path.size() >= sizeof addr->sun_path) return false;
    std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The claim this process holds: the locked file, and the socket that hears
// later starts.
class Claim {
public:
    Claim(ClaimPaths paths, int lockFd, HWND hwnd, ULONG msg)
        : paths_(std::move(paths)), lock_(lockFd), owner_(::getpid()), hwnd_(hwnd), msg_(msg)
    {
        Listen();
    }
    ~Claim()
    {
        delete notifier_.data();
        // Only the holder of the lock may take its files away, not a child
        // that inherited the claim; the lock file goes while still locked, so
        // a start that opened it meanwhile sees that and opens a new one.
        if (owner_ != ::getpid()) return;
        if (listener_.ok()) ::unlink(paths_.socket.c_str());
        ::unlink(paths_.lock.c_str());
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

private:
    void Listen()
    {
        sockaddr_un addr;
        if (!SocketAddress(paths_.socket, &addr)) return;
        // A socket left by a holder that crashed: the lock says it is dead.
        ::unlink(paths_.socket.c_str());
        FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!fd.ok() || ::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd.get(), 8) != 0)
            return;
        listener_.reset(fd.release());
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        notifier_ = new QSocketNotifier(listener_.get(), QSocketNotifier::Read, app);
        QObject::connect(notifier_.data(), &QSocketNotifier::activated, app, [this] { AcceptRequests(); });
    }

    // Every start that connects asks for the front; what it sends is not read.
    void AcceptRequests()
    {
        int fd;
        while ((fd = ::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
            ::close(fd);
            WinPostMsg(hwnd_, msg_, MPVOID, MPVOID);
        }
    }

    ClaimPaths paths_;
    FileDescriptor lock_;
    FileDescriptor listener_;
    pid_t owner_;
    QPointer<QSocketNotifier> notifier_;
    HWND hwnd_;
    ULONG msg_;
};

std::unique_ptr<Claim>& heldClaim()
{
    static std::unique_ptr<Claim> claim;
    return claim;
}

// Asks the holder to come to the front; it may still be starting, so the
// socket is tried for a few seconds.
void AskHolder(const std::string& socketPath)
{
    sockaddr_un addr;
    if (!SocketAddress(socketPath, &addr)) return;
    for (int attempt = 0; attempt < 30; ++attempt) {
        FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (fd.ok() && ::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            // The holder may have closed already: no SIGPIPE for that.
            (void)!::send(fd.get(), "raise\n", 6, MSG_NOSIGNAL);
            return;
        }
        ::usleep(100 * 1000);
    }
}

enum class LockResult { Locked, Held, Unknown };

// The lock file, opened and locked in *pfd; the one at the path, not one its
// holder took away after this process opened it.
LockResult LockFile(const std::string& path, int* pfd)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        // No link is followed: in the temporary folder another user could
        // have put one there.
        FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.ok()) return LockResult::Unknown;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? LockResult::Held : LockResult::Unknown;
        struct stat opened, named;
        if (::fstat(fd.get(), &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            *pfd = fd.release();
            return LockResult::Locked;
        }
    }
    return LockResult::Unknown;
}

}  // namespace
}  // namespace pmwin

using namespace pmwin;

ULONG WinClaimInstance(PCSZ pszFile, HWND hwnd, ULONG msg)
{
    if (!pszFile || !pszFile[0]) return CLAIM_UNKNOWN;
    ClaimPaths paths = PathsFor(pszFile);
    int fd = -1;
    switch (LockFile(paths.lock, &fd)) {
    case LockResult::Unknown: return CLAIM_UNKNOWN;
    case LockResult::Locked:
        heldClaim().reset();
        heldClaim() = std::make_unique<Claim>(std::move(paths), fd, hwnd, msg);
        return CLAIM_FIRST;
    case LockResult::Held: break;
    }
    // Without an answer the holder still runs for the file: a second
    // window would still lose its changes.
    AskHolder(paths.socket);
    return CLAIM_OTHER;
}

void WinReleaseInstance(void)
{
    heldClaim().reset();
}
