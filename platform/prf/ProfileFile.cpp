#include "platform/prf/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace prf {

namespace {

// Every SQLite database file opens with these 16 bytes (the NUL included).
constexpr char kMagic[] = "SQLite format 3";

// The header's write and read format versions (bytes 18 and 19): SQLite
// takes either at 2 for a write-ahead log.
constexpr std::streamoff kFormatVersionsOffset = 18;

bool StartsWithMagic(const std::string& path)
{
    std::array<char, sizeof kMagic> start{};
    std::ifstream in(path, std::ios::binary);
    in.read(start.data(), start.size());
    return in.gcount() == std::streamsize(start.size()) && std::memcmp(start.data(), kMagic, sizeof kMagic) == 0;
}

std::string FolderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links leads to, the path itself when it
// leads nowhere yet: SQLite keeps the journal beside that file.
std::string LinkedFile(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path file = std::filesystem::canonical(path, ec);
    return ec ? path : file.string();
}

// The effective identity decides, as it does for the open that follows.
bool Allowed(const std::string& path, int mode)
{
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

}  // namespace

FileKind InspectProfileFile(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? FileKind::Missing : FileKind::NotProfile;
    if (!S_ISREG(st.st_mode)) return FileKind::NotProfile;
    if (st.st_size == 0) return FileKind::Empty;
    // Whether the rest is sound (a truncated or damaged file) SQLite tells.
    return StartsWithMagic(path) ? FileKind::Database : FileKind::NotProfile;
}

bool FolderExists(const std::string& path)
{
    struct stat st;
    return ::stat(FolderOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CanWriteAt(const std::string& path)
{
    if (!Allowed(FolderOf(LinkedFile(path)), W_OK | X_OK)) return false;
    return !Allowed(path, F_OK) || Allowed(path, W_OK);
}

bool HasInterruptedSave(const std::string& path)
{
    struct stat st;
    return ::stat((LinkedFile(path) + "-journal").c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool UsesWriteAheadLog(const std::string& path)
{
    std::array<char, 2> versions{};
    std::ifstream in(path, std::ios::binary);
    in.seekg(kFormatVersionsOffset);
    in.read(versions.data(), versions.size());
    return in.gcount() == 2 && (versions[0] == 2 || versions[1] == 2);
}

}  // namespace prf
