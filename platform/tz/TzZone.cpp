#include "platform/tz/tzzone.h"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The zone files date-tz reads when it uses the system's database.
static constexpr std::string_view kTzDir = "/usr/share/zoneinfo";

struct TzZone {
    struct Entry {
        int64_t beginSeconds;
        int32_t gmtoffSeconds;
        bool isDst;
        uint16_t abbreviation;  // index into abbreviations
    };
    std::string name;
    std::string footer;
    std::vector<Entry> entries;  // by beginSeconds; the first begins at INT64_MIN
    std::vector<std::string> abbreviations;
};

namespace {

constexpr int64_t kMinSeconds = std::numeric_limits<int64_t>::min();
constexpr int64_t kMaxSeconds = std::numeric_limits<int64_t>::max();
constexpr size_t kMaxPeriods = 100000;  // far above any zone; stops a runaway walk

uint16_t Intern(TzZone& zone, const std::string& abbreviation)
{
    auto it = std::find(zone.abbreviations.begin(), zone.abbreviations.end(), abbreviation);
    if (it != zone.abbreviations.end()) return static_cast<uint16_t>(it - zone.abbreviations.begin());
    zone.abbreviations.push_back(abbreviation);
    return static_cast<uint16_t>(zone.abbreviations.size() - 1);
}

// Walks date-tz's periods of the zone from its first to its last.
void LoadPeriods(const date::time_zone& tz, TzZone& zone)
{
    using std::chrono::seconds;
    const date::sys_seconds last{date::sys_days{date::year::max() / date::January / 1}};
    date::sys_info info = tz.get_info(date::sys_seconds{date::sys_days{date::year::min() / date::January / 1}});
    for (;;) {
        int64_t begin = zone.entries.empty() ? kMinSeconds : info.begin.time_since_epoch().count();
        zone.entries.push_back({begin, static_cast<int32_t>(info.offset.count()), info.save.count() != 0,
                                Intern(zone, info.abbrev)});
        if (info.end >= last || zone.entries.size() >= kMaxPeriods) break;
        info = tz.get_info(info.end);
    }
}

// Reads the POSIX rule on the last line of a zone file of version 2 or later:
// "\n<rule>\n" closes the file. Returns "" for older files or on any failure.
std::string ReadFooter(const std::string& name)
{
    std::ifstream in(std::string(kTzDir) + "/" + name, std::ios::binary);
    char head[5] = {};
    if (!in.read(head, 5) || std::memcmp(head, "TZif", 4) != 0 || head[4] < '2') return "";
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 256);
    std::string bytes(static_cast<size_t>(tail), '\0');
    in.seekg(size - tail);
    if (!in.read(bytes.data(), tail) || bytes.empty() || bytes.back() != '\n') return "";
    bytes.pop_back();
    const size_t start = bytes.rfind('\n');
    if (start == std::string::npos) return "";
    return bytes.substr(start + 1);
}

// A name below the database directory that cannot climb out of it.
bool StaysInDatabase(std::string_view name)
{
    if (name.empty() || name.front() == '/') return false;
    for (size_t begin = 0; begin <= name.size();) {
        const size_t end = std::min(name.find('/', begin), name.size());
        const std::string_view part = name.substr(begin, end - begin);
        if (part.empty() || part == "." || part == "..") return false;
        begin = end + 1;
    }
    return true;
}

uint32_t BigEndian32(const unsigned char* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The counts of a zone file's header, in the order the file gives them.
struct TzifCounts {
    uint32_t isut, isstd, leap, time, type, chars;
};

bool ReadTzifHeader(std::ifstream& in, char* version, TzifCounts* counts)
{
    unsigned char head[44];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "TZif", 4) != 0) return false;
    *version = static_cast<char>(head[4]);
    *counts = {BigEndian32(head + 20), BigEndian32(head + 24), BigEndian32(head + 28),
               BigEndian32(head + 32), BigEndian32(head + 36), BigEndian32(head + 40)};
    return true;
}

// date-tz leaves "Factory" out of its list, though glibc reads its file. A
// zone file without changes and with one local time type is read here: that
// type for all time.
std::unique_ptr<TzZone> LoadFixedZone(const std::string& name)
{
    if (!StaysInDatabase(name)) return nullptr;
    std::ifstream in(std::string(kTzDir) + "/" + name, std::ios::binary);
    char version = 0;
    TzifCounts c = {};
    if (!ReadTzifHeader(in, &version, &c)) return nullptr;
    if (version >= '2') {  // the 64-bit data follows the 32-bit data
        const uint64_t skip = uint64_t{c.time} * 5 + uint64_t{c.type} * 6 + c.chars + uint64_t{c.leap} * 8 + c.isstd + c.isut;
        in.seekg(static_cast<std::streamoff>(skip), std::ios::cur);
        if (!ReadTzifHeader(in, &version, &c)) return nullptr;
    }
    if (c.time != 0 || c.leap != 0 || c.type != 1 || c.chars == 0 || c.chars > 64) return nullptr;
    unsigned char data[6 + 64];
    if (!in.read(reinterpret_cast<char*>(data), 6 + c.chars)) return nullptr;
    const char* chars = reinterpret_cast<const char*>(data + 6);
    const uint8_t index = data[5];
    if (index >= c.chars) return nullptr;
    auto zone = std::make_unique<TzZone>();
    zone->name = name;
    zone->abbreviations.emplace_back(chars + index, strnlen(chars + index, c.chars - index));
    zone->entries.push_back({kMinSeconds, static_cast<int32_t>(BigEndian32(data)), data[4] != 0, 0});
    zone->footer = ReadFooter(name);
    return zone;
}

// Null when the name is no zone.
std::unique_ptr<TzZone> LoadZone(const std::string& name)
{
    const date::time_zone* tz = nullptr;
    try {
        tz = date::locate_zone(name);
    } catch (const std::runtime_error&) {  // not in date-tz's list
        return LoadFixedZone(name);
    }
    auto zone = std::make_unique<TzZone>();
    zone->name = tz->name();
    LoadPeriods(*tz, *zone);
    zone->footer = ReadFooter(zone->name);
    return zone;
}

// Every zone found, for the life of the process.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<TzZone>, std::less<>> zones;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry;  // never destroyed: zones outlive every static user
    return *registry;
}

bool CopyOut(std::string_view value, char* out, size_t cb)
{
    if (cb == 0) return false;
    const size_t n = std::min(value.size(), cb - 1);
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return true;
}

std::string SystemZoneName()
{
    try {
        return date::current_zone()->name();
    } catch (...) {
    }
    std::ifstream in("/etc/timezone");
    std::string line;
    if (std::getline(in, line)) {
        line.erase(line.find_last_not_of(" \t\r") + 1);
        line.erase(0, line.find_first_not_of(" \t"));
        if (!line.empty()) return line;
    }
    return "UTC";
}

// The database name for a name as TzFindZone takes it; "" when it is none.
std::string DatabaseName(std::string_view name)
{
    if (name.empty() || name.front() != '/') return std::string(name);
    if (name == "/etc/localtime") return SystemZoneName();
    if (name.size() > kTzDir.size() + 1 && name.substr(0, kTzDir.size()) == kTzDir && name[kTzDir.size()] == '/')
        return std::string(name.substr(kTzDir.size() + 1));
    return "";
}

}  // namespace

const TzZone* TzFindZone(const char* name)
{
    if (!name) return nullptr;
    try {
        const std::string key = DatabaseName(name);
        if (key.empty()) return nullptr;
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto it = registry.zones.find(key);
        if (it != registry.zones.end()) return it->second.get();
        std::unique_ptr<TzZone> zone = LoadZone(key);
        if (!zone) return nullptr;
        return registry.zones.emplace(key, std::move(zone)).first->second.get();
    } catch (...) {
        return nullptr;
    }
}

const char* TzZoneName(const TzZone* zone)
{
    return zone ? zone->name.c_str() : "";
}

bool TzQueryPeriod(const TzZone* zone, int64_t utcSeconds, TzPeriod* out)
{
    if (!zone || !out || zone->entries.empty()) return false;
    auto next = std::upper_bound(zone->entries.begin(), zone->entries.end(), utcSeconds,
                                 [](int64_t t, const TzZone::Entry& e) { return t < e.beginSeconds; });
    const TzZone::Entry& e = *(next - 1);  // the first entry begins at INT64_MIN
    out->beginSeconds = e.beginSeconds;
    out->endSeconds = next == zone->entries.end() ? kMaxSeconds : next->beginSeconds;
    out->gmtoffSeconds = e.gmtoffSeconds;
    out->isDst = e.isDst;
    out->abbreviation = zone->abbreviations[e.abbreviation].c_str();
    return true;
}

const char* TzZoneFooter(const TzZone* zone)
{
    return zone ? zone->footer.c_str() : "";
}

bool TzQuerySystemZoneName(char* out, size_t cb)
{
    try {
        return CopyOut(SystemZoneName(), out, cb);
    } catch (...) {
        return CopyOut("UTC", out, cb);
    }
}

bool TzQueryEnvironmentZone(char* out, size_t cb)
{
    if (const char* tz = std::getenv("TZ")) return CopyOut(tz, out, cb);
    return TzQuerySystemZoneName(out, cb);
}
