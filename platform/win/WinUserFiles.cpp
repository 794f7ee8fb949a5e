// Where the program may keep its files: the user's configuration directory,
// whether a file can be kept at a given path, whether two paths name one
// file, and writing a file whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/win/pmext.h"

namespace {

// $XDG_CONFIG_HOME, or ~/.config; empty when neither can be told. A relative
// $XDG_CONFIG_HOME is ignored, as the base directory rules ask.
std::string configHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.config";
    return {};
}

LONG copyOut(const std::string& s, LONG cchMax, PSZ psz)
{
    if (!psz || static_cast<LONG>(s.size()) + 1 > cchMax) return 0;
    std::memcpy(psz, s.c_str(), s.size() + 1);
    return static_cast<LONG>(s.size());
}

// The effective identity decides, as it does for the open that follows.
bool allowed(const std::string& path, int mode)
{
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// The path a chain of symbolic links leads to, also when its end does not
// exist yet; the path itself when it is no link.
std::string followLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char target[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) break;
        std::string next(target, size_t(n));
        std::string::size_type slash = path.rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        path = next;
    }
    return path;
}

// Writes every byte, through interruptions and short writes.
bool writeAll(int fd, const char* pb, size_t cb)
{
    while (cb > 0) {
        ssize_t n = ::write(fd, pb, cb);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        pb += n;
        cb -= size_t(n);
    }
    return true;
}

// A device or pipe cannot be replaced: it is written as it is; so is a file
// in a folder that takes no new files.
bool writeInPlace(const std::string& path, const char* pb, size_t cb)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = writeAll(fd, pb, cb);
    int saved = errno;
    if (::close(fd) != 0 && ok) return false;
    errno = saved;
    return ok;
}

mode_t newFileMode()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The whole content goes into a file of its own beside the target, which
// then takes the target's place, so the target is never left half written.
bool writeReplacing(const std::string& path, const struct stat* pstExisting, const char* pb, size_t cb)
{
    std::string::size_type slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = dir + "." + name + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        bool folderTakesNoFiles = errno == EACCES || errno == EPERM || errno == EROFS;
        return pstExisting && folderTakesNoFiles && writeInPlace(path, pb, cb);
    }
    mode_t mode = pstExisting ? pstExisting->st_mode & 07777 : newFileMode();
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, pb, cb) && ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) ::unlink(temp.c_str());
    errno = saved;
    return ok;
}

}  // namespace

LONG WinQueryConfigDir(PCSZ pszName, BOOL fCreate, LONG cchMax, PSZ pszDir)
{
    std::string base = configHome();
    if (base.empty() || !pszName || !pszName[0]) return 0;
    std::string dir = base + "/" + pszName + "/";
    if (fCreate) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!std::filesystem::is_directory(dir, ec)) return 0;
    }
    return copyOut(dir, cchMax, pszDir);
}

BOOL WinFileExists(PCSZ pszPath)
{
    return pszPath && pszPath[0] && allowed(pszPath, F_OK) ? TRUE : FALSE;
}

BOOL WinCanKeepFile(PCSZ pszPath)
{
    if (!pszPath || !pszPath[0]) return FALSE;
    std::string path = pszPath;
    std::string::size_type slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // Changing a profile also creates its journal beside it.
    if (!allowed(dir, W_OK | X_OK)) return FALSE;
    return !allowed(path, F_OK) || allowed(path, W_OK) ? TRUE : FALSE;
}

BOOL WinIsSameFile(PCSZ pszPath1, PCSZ pszPath2)
{
    if (!pszPath1 || !pszPath2 || !pszPath1[0] || !pszPath2[0]) return FALSE;
    struct stat st1, st2;
    if (::stat(pszPath1, &st1) == 0 && ::stat(pszPath2, &st2) == 0)
        return st1.st_dev == st2.st_dev && st1.st_ino == st2.st_ino ? TRUE : FALSE;
    // A file not there yet is the same when both names lead to one place.
    std::error_code ec1, ec2;
    std::filesystem::path p1 = std::filesystem::weakly_canonical(followLinks(pszPath1), ec1);
    std::filesystem::path p2 = std::filesystem::weakly_canonical(followLinks(pszPath2), ec2);
    return !ec1 && !ec2 && p1 == p2 ? TRUE : FALSE;
}

BOOL WinWriteFile(PCSZ pszPath, const void* pData, ULONG cbData)
{
    if (!pszPath || !pszPath[0] || (!pData && cbData)) {
        errno = EINVAL;
        return FALSE;
    }
    // A link keeps pointing where it did: the file it leads to is replaced.
    std::string path = followLinks(pszPath);
    struct stat st;
    const char* pb = static_cast<const char*>(pData);
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return writeInPlace(path, pb, cbData) ? TRUE : FALSE;
        return writeReplacing(path, &st, pb, cbData) ? TRUE : FALSE;
    }
    return writeReplacing(path, nullptr, pb, cbData) ? TRUE : FALSE;
}
