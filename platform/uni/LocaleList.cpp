// The list of loadable locales: "univ", the C library's built-in locales,
// the names in the system locale archive and the locale directories, each
// kept only when newlocale loads it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/uni/LocaleLoad.h"
#include "platform/uni/UniInternal.h"
#include "platform/uni/unidef.h"

namespace {

constexpr const char* kSystemLocaleDir = "/usr/lib/locale";
constexpr const char* kArchiveName = "locale-archive";

// Owns one file descriptor.
class File {
public:
    explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    uint64_t Size() const
    {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    }

    // Exactly `size` bytes at `offset`, or false.
    bool ReadAt(uint64_t offset, void* buffer, size_t size) const
    {
        auto* out = static_cast<char*>(buffer);
        while (size > 0) {
            const ssize_t n = ::pread(fd_, out, size, static_cast<off_t>(offset));
            if (n <= 0) return false;
            out += n;
            size -= static_cast<size_t>(n);
            offset += static_cast<uint64_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

// The head of glibc's locale archive, in host byte order.
struct ArchiveHead {
    uint32_t magic;
    uint32_t serial;
    uint32_t namehashOffset;
    uint32_t namehashUsed;
    uint32_t namehashSize;
    uint32_t stringOffset;
    uint32_t stringUsed;
    uint32_t stringSize;
    uint32_t locrectabOffset;
    uint32_t locrectabUsed;
    uint32_t locrectabSize;
    uint32_t sumhashOffset;
    uint32_t sumhashUsed;
    uint32_t sumhashSize;
};

struct ArchiveNameEntry {
    uint32_t hashValue;
    uint32_t nameOffset;   // 0 for an unused slot
    uint32_t recordOffset;
};

constexpr uint32_t kArchiveMagic = 0xde020109;

// Takes the archive's path; returns the locale names it holds, or none when
// the file is missing or not an archive of this layout.
std::vector<std::string> ArchiveNames(const std::string& path)
{
    std::vector<std::string> names;
    File file(path);
    ArchiveHead head{};
    if (!file.IsOpen() || !file.ReadAt(0, &head, sizeof head) || head.magic != kArchiveMagic) return names;
    const uint64_t fileSize = file.Size();
    const uint64_t tableBytes = uint64_t{head.namehashSize} * sizeof(ArchiveNameEntry);
    if (uint64_t{head.namehashOffset} + tableBytes > fileSize) return names;
    std::vector<ArchiveNameEntry> entries(head.namehashSize);
    if (!file.ReadAt(head.namehashOffset, entries.data(), tableBytes)) return names;
    for (const ArchiveNameEntry& entry : entries) {
        if (entry.nameOffset == 0 || entry.nameOffset >= fileSize) continue;
        char buffer[257] = {};
        const size_t size = static_cast<size_t>(std::min<uint64_t>(sizeof buffer - 1, fileSize - entry.nameOffset));
        if (!file.ReadAt(entry.nameOffset, buffer, size)) continue;
        names.emplace_back(buffer);
    }
    return names;
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names of the subdirectories of `dir` (each a compiled locale).
std::vector<std::string> DirectoryNames(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* stream = ::opendir(dir.c_str());
    if (!stream) return names;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (IsDirectory(dir + "/" + name)) names.push_back(name);
    }
    ::closedir(stream);
    return names;
}

std::vector<std::string> SplitPath(const char* value)
{
    std::vector<std::string> parts;
    if (!value) return parts;
    std::string rest = value;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        if (end > start) parts.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// glibc's identity of a name: the code set part lower case, letters and
// digits only, so "de_DE.UTF-8" and "de_DE.utf8" are one locale.
std::string Identity(const std::string& name)
{
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return name;
    const size_t at = name.find('@', dot);
    std::string identity = name.substr(0, dot + 1);
    for (size_t i = dot + 1; i < std::min(at, name.size()); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 'A' && c <= 'Z') identity.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) identity.push_back(static_cast<char>(c));
    }
    if (at != std::string::npos) identity += name.substr(at);
    return identity;
}

std::vector<std::string> SystemCandidates()
{
    std::vector<std::string> names{"C", "POSIX"};
    std::vector<std::string> more = ArchiveNames(std::string(kSystemLocaleDir) + "/" + kArchiveName);
    std::vector<std::string> dirs = DirectoryNames(kSystemLocaleDir);
    more.insert(more.end(), dirs.begin(), dirs.end());
    std::sort(more.begin(), more.end());
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

std::vector<std::string> UserCandidates()
{
    std::vector<std::string> names;
    for (const std::string& dir : SplitPath(std::getenv("LOCPATH"))) {
        std::vector<std::string> found = DirectoryNames(dir);
        std::sort(found.begin(), found.end());
        names.insert(names.end(), found.begin(), found.end());
    }
    return names;
}

std::vector<std::string> LoadableLocales(int flags)
{
    std::vector<std::string> candidates;
    if (flags & UNI_SYSTEM_LOCALES) candidates = SystemCandidates();
    if (flags & UNI_USER_LOCALES) {
        std::vector<std::string> user = UserCandidates();
        candidates.insert(candidates.end(), user.begin(), user.end());
    }
    std::vector<std::string> names;
    if (flags & UNI_SYSTEM_LOCALES) names.push_back("univ");
    std::set<std::string> seen;
    for (const std::string& name : candidates) {
        if (seen.count(Identity(name)) || !uni_detail::LoadsAsWritten(name)) continue;
        seen.insert(Identity(name));
        names.push_back(name);
    }
    return names;
}

}  // namespace

int UniQueryLocaleList(int flags, UniChar* buffer, int count)
{
    if (!buffer || count <= 0) return ULS_INVALID;
    buffer[0] = 0;
    if ((flags & (UNI_SYSTEM_LOCALES | UNI_USER_LOCALES)) == 0 ||
        (flags & ~(UNI_SYSTEM_LOCALES | UNI_USER_LOCALES)) != 0)
        return ULS_INVALID;
    try {
        const std::vector<std::string> names = LoadableLocales(flags);
        const size_t room = static_cast<size_t>(count) - 1;   // keeps the closing empty name
        size_t pos = 0;
        for (const std::string& name : names) {
            if (pos + name.size() + 1 > room) {
                buffer[pos] = 0;
                return ULS_BUFFERFULL;
            }
            for (unsigned char c : name) buffer[pos++] = c;
            buffer[pos++] = 0;
        }
        buffer[pos] = 0;
        return ULS_SUCCESS;
    } catch (...) {
        buffer[0] = 0;
        return ULS_NOMEMORY;
    }
}
