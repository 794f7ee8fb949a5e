#include "platform/prf/ProfileFile.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace prf {

namespace {

// Every SQLite database file opens with these 16 bytes (the NUL included).
constexpr char kMagic[] = "SQLite format 3";

bool StartsWithMagic(const std::string& path)
{
    std::array<char, sizeof kMagic> start{};
    std::ifstream in(path, std::ios::binary);
    in.read(start.data(), start.size());
    return in.gcount() == std::streamsize(start.size()) && std::memcmp(start.data(), kMagic, sizeof kMagic) == 0;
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

}  // namespace prf
