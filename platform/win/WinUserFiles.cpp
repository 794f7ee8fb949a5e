// Where the program may keep its files: the user's configuration directory
// and whether a file can be kept at a given path.
#include <fcntl.h>
#include <unistd.h>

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

namespace {

// The effective identity decides, as it does for the open that follows.
bool allowed(const std::string& path, int mode)
{
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

}  // namespace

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
