// Zones of the tz database, and the system's and the program's own zone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/tz/tzzone.h"
#include "tests/support/UtcTime.h"

namespace {

// The name /etc/localtime points at, read without the tz library.
std::string LinkedSystemZone()
{
    char target[PATH_MAX] = {};
    if (readlink("/etc/localtime", target, sizeof target - 1) <= 0) return "";
    const std::string s = target;
    const size_t at = s.find("zoneinfo/");
    return at == std::string::npos ? "" : s.substr(at + 9);
}

TEST(TzFindZone, FindsDatabaseNamesAndFilesBelowTheDatabase)
{
    struct Row {
        const char* asked;
        const char* name;
    } rows[] = {
        {"Europe/Paris", "Europe/Paris"},
        {"America/Argentina/Buenos_Aires", "America/Argentina/Buenos_Aires"},
        {"US/Eastern", "US/Eastern"},
        {"EST5EDT", "EST5EDT"},
        {"UTC", "UTC"},
        {"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
    };
    for (const Row& r : rows) {
        const TzZone* zone = TzFindZone(r.asked);
        ASSERT_NE(zone, nullptr) << r.asked;
        EXPECT_STREQ(TzZoneName(zone), r.name);
        EXPECT_EQ(TzFindZone(r.asked), zone) << "a zone is loaded once";
    }
}

TEST(TzFindZone, RefusesWhatIsNoZone)
{
    const char* names[] = {"",           "Europe/Nowhere", "europe/paris", "../../etc/passwd", "/etc/passwd",
                           "Europe/",    "Europe",         "zone.tab",     "/usr/share/zoneinfo/", "Europe/Paris "};
    for (const char* name : names) EXPECT_EQ(TzFindZone(name), nullptr) << '"' << name << '"';
    EXPECT_EQ(TzFindZone(nullptr), nullptr);
    EXPECT_EQ(TzFindZone("Europe/Nowhere"), nullptr) << "asked twice";
}

// date-tz does not list "Factory"; glibc reads its file all the same.
TEST(TzFindZone, ReadsAFileOfOneLocalTimeThatDateTzDoesNotList)
{
    const TzZone* zone = TzFindZone("Factory");
    ASSERT_NE(zone, nullptr);
    EXPECT_STREQ(TzZoneName(zone), "Factory");
    EXPECT_STREQ(TzZoneFooter(zone), "<-00>0");
    for (int64_t t : {INT64_MIN, Utc(2024, 7, 1), INT64_MAX}) {
        TzPeriod p;
        ASSERT_TRUE(TzQueryPeriod(zone, t, &p));
        EXPECT_EQ(p.beginSeconds, INT64_MIN);
        EXPECT_EQ(p.endSeconds, INT64_MAX);
        EXPECT_EQ(p.gmtoffSeconds, 0);
        EXPECT_FALSE(p.isDst);
        EXPECT_STREQ(p.abbreviation, "-00");
    }
}

// A zone name comes from a settings file: it must not reach zone files
// elsewhere, even one the database's own reader would take.
TEST(TzFindZone, RefusesNamesThatClimbOutOfTheDatabase)
{
    char dir[] = "/tmp/horaveld-tz-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/Fixed";
    {
        std::ifstream in("/usr/share/zoneinfo/Factory", std::ios::binary);
        std::ofstream out(file, std::ios::binary);
        out << in.rdbuf();
    }
    const std::string climbing = "../../.." + file;  // from /usr/share/zoneinfo
    const std::string inside = "Etc/../../../.." + file;
    for (const std::string& name : {climbing, inside, file}) EXPECT_EQ(TzFindZone(name.c_str()), nullptr) << name;
    std::remove(file.c_str());
    rmdir(dir);
}

TEST(TzFindZone, EtcLocaltimeIsTheSystemZone)
{
    char system[64];
    ASSERT_TRUE(TzQuerySystemZoneName(system, sizeof system));
    const TzZone* zone = TzFindZone("/etc/localtime");
    ASSERT_NE(zone, nullptr);
    EXPECT_STREQ(TzZoneName(zone), system);
}

TEST(TzQueryPeriod, GivesTheStretchAroundAnInstant)
{
    const TzZone* paris = TzFindZone("Europe/Paris");
    const TzZone* sydney = TzFindZone("Australia/Sydney");
    ASSERT_NE(paris, nullptr);
    ASSERT_NE(sydney, nullptr);
    struct Row {
        const char* what;
        const TzZone* zone;
        int64_t t;
        int64_t begin, end;
        int32_t gmtoff;
        bool isDst;
        const char* abbreviation;
    } rows[] = {
        {"summer 2024", paris, Utc(2024, 7, 1), Utc(2024, 3, 31, 1), Utc(2024, 10, 27, 1), 7200, true, "CEST"},
        {"first second of summer", paris, Utc(2024, 3, 31, 1), Utc(2024, 3, 31, 1), Utc(2024, 10, 27, 1), 7200, true,
         "CEST"},
        {"last second of winter", paris, Utc(2024, 3, 31, 0, 59, 59), Utc(2023, 10, 29, 1), Utc(2024, 3, 31, 1), 3600,
         false, "CET"},
        {"southern summer", sydney, Utc(2024, 1, 1), Utc(2023, 9, 30, 16), Utc(2024, 4, 6, 16), 39600, true, "AEDT"},
        {"local mean time", paris, Utc(1850, 1, 1), INT64_MIN, -2486592561, 561, false, "LMT"},
    };
    for (const Row& r : rows) {
        TzPeriod p;
        ASSERT_TRUE(TzQueryPeriod(r.zone, r.t, &p)) << r.what;
        EXPECT_EQ(p.beginSeconds, r.begin) << r.what;
        EXPECT_EQ(p.endSeconds, r.end) << r.what;
        EXPECT_EQ(p.gmtoffSeconds, r.gmtoff) << r.what;
        EXPECT_EQ(p.isDst, r.isDst) << r.what;
        EXPECT_STREQ(p.abbreviation, r.abbreviation) << r.what;
    }
    TzPeriod p;
    EXPECT_FALSE(TzQueryPeriod(nullptr, 0, &p));
}

TEST(TzQueryPeriod, PeriodsFollowOneAnotherWithoutGapsToTheLast)
{
    for (const char* name : {"Europe/Paris", "America/New_York", "Pacific/Apia", "Asia/Kolkata", "UTC"}) {
        const TzZone* zone = TzFindZone(name);
        ASSERT_NE(zone, nullptr) << name;
        TzPeriod p;
        ASSERT_TRUE(TzQueryPeriod(zone, INT64_MIN, &p));
        EXPECT_EQ(p.beginSeconds, INT64_MIN) << name;
        int count = 1;
        while (p.endSeconds != INT64_MAX) {
            TzPeriod next;
            ASSERT_TRUE(TzQueryPeriod(zone, p.endSeconds, &next));
            ASSERT_EQ(next.beginSeconds, p.endSeconds) << name;
            TzPeriod before;
            ASSERT_TRUE(TzQueryPeriod(zone, p.endSeconds - 1, &before));
            ASSERT_EQ(before.beginSeconds, p.beginSeconds) << name;
            p = next;
            ++count;
        }
        TzPeriod last;
        ASSERT_TRUE(TzQueryPeriod(zone, INT64_MAX, &last));
        EXPECT_EQ(last.beginSeconds, p.beginSeconds) << name;
        if (std::strcmp(name, "UTC") != 0) {
            EXPECT_GT(count, 3) << name;
        }
    }
}

TEST(TzZoneFooter, IsTheRuleThatCarriesTheZoneOn)
{
    struct Row {
        const char* name;
        const char* footer;
    } rows[] = {
        {"Europe/Paris", "CET-1CEST,M3.5.0,M10.5.0/3"},
        {"America/New_York", "EST5EDT,M3.2.0,M11.1.0"},
        {"Asia/Kolkata", "IST-5:30"},
        {"UTC", "UTC0"},
    };
    for (const Row& r : rows) EXPECT_STREQ(TzZoneFooter(TzFindZone(r.name)), r.footer) << r.name;
    EXPECT_STREQ(TzZoneFooter(nullptr), "");
}

TEST(TzSystemZone, IsTheZoneEtcLocaltimeNames)
{
    const std::string linked = LinkedSystemZone();
    ASSERT_FALSE(linked.empty()) << "/etc/localtime is no link into the zone files";
    char name[64];
    ASSERT_TRUE(TzQuerySystemZoneName(name, sizeof name));
    EXPECT_EQ(name, linked);
    char tiny[4];
    ASSERT_TRUE(TzQuerySystemZoneName(tiny, sizeof tiny));
    EXPECT_EQ(std::string(tiny), linked.substr(0, 3));
    EXPECT_FALSE(TzQuerySystemZoneName(tiny, 0));
}

TEST(TzEnvironmentZone, IsTzWhenSetElseTheSystemZone)
{
    char system[64];
    ASSERT_TRUE(TzQuerySystemZoneName(system, sizeof system));
    struct Row {
        const char* tz;  // null: unset
        const char* expected;
    } rows[] = {
        {"EST5EDT", "EST5EDT"},
        {":Europe/Paris", ":Europe/Paris"},
        {"", ""},  // set but empty is UTC to the C library too
        {nullptr, system},
    };
    for (const Row& r : rows) {
        ScopedTz tz(r.tz);
        char out[64];
        std::memset(out, 'x', sizeof out);
        ASSERT_TRUE(TzQueryEnvironmentZone(out, sizeof out));
        EXPECT_STREQ(out, r.expected) << (r.tz ? r.tz : "(unset)");
    }
    const std::string longRule(100, 'A');
    ScopedTz tz(longRule.c_str());
    char out[64];
    ASSERT_TRUE(TzQueryEnvironmentZone(out, sizeof out));
    EXPECT_EQ(std::string(out), longRule.substr(0, 63));
    EXPECT_FALSE(TzQueryEnvironmentZone(out, 0));
}

}  // namespace
