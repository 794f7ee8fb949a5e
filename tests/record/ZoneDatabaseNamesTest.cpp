// Every name of the system's tz database, as a clock's rule and as the
// program's own TZ, against glibc under TZ set to that name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GlibcOracleFixture.h"
#include "platform/tz/tzzone.h"
#include "record/ZoneRule.h"

namespace {

const char kZoneDir[] = "/usr/share/zoneinfo";

// Names of the database that are also complete OS/2 rules with daylight
// time: they keep their rule reading, with the default dates stored
// profiles rely on, where glibc reads the file of that name.
const char* const kNamesReadAsRules[] = {"EST5EDT", "CST6CDT", "MST7MDT", "PST8PDT"};

bool IsReadAsRule(const std::string& name)
{
    return std::any_of(std::begin(kNamesReadAsRules), std::end(kNamesReadAsRules),
                       [&](const char* rule) { return name == rule; });
}

// Zones and links as tzdata.zi lists them: "Z name …" and "L target name".
std::vector<std::string> NamesFromTzdataZi()
{
    std::vector<std::string> names;
    std::ifstream in(std::string(kZoneDir) + "/tzdata.zi");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, first, second;
        fields >> kind >> first >> second;
        if (kind == "Z") names.push_back(first);
        if (kind == "L") names.push_back(second);
    }
    return names;
}

// Without tzdata.zi: every zone file below the directory, without the
// copies under posix/ and right/ and without the files that name no zone.
std::vector<std::string> NamesFromZoneFiles()
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(kZoneDir, ec), end; it != end; it.increment(ec)) {
        const std::string name = fs::relative(it->path(), kZoneDir).string();
        if (name == "posix" || name == "right") {
            it.disable_recursion_pending();
            continue;
        }
        if (name == "localtime" || name == "posixrules" || !fs::is_regular_file(it->path())) continue;
        char magic[4] = {};
        std::ifstream file(it->path(), std::ios::binary);
        if (file.read(magic, sizeof magic) && std::memcmp(magic, "TZif", 4) == 0) names.push_back(name);
    }
    return names;
}

std::vector<std::string> ListDatabaseNames()
{
    std::vector<std::string> names = NamesFromTzdataZi();
    if (names.empty()) names = NamesFromZoneFiles();
    std::sort(names.begin(), names.end());
    return names;
}

// Winter and summer of either hemisphere, before, around and after now, and
// after the zone files' last change, where their closing rule carries on.
const int64_t kInstants[] = {
    Utc(1970, 6, 1),      Utc(1990, 1, 15, 12), Utc(1990, 7, 15, 12), Utc(2024, 1, 15, 12), Utc(2024, 7, 1, 12),
    Utc(2030, 1, 15, 12), Utc(2030, 7, 15, 12), Utc(2040, 1, 15, 12), Utc(2040, 7, 15, 12),
};

// How a name reaches the converter.
struct Route {
    const char* name;
    std::string (*text)(const std::string& zone);  // called with TZ set to the zone's name
};

void PrintTo(const Route& r, std::ostream* os)
{
    *os << r.name;
}

std::string AsClockRule(const std::string& zone)
{
    return zone;
}

// The local clock's rule is the program's own zone, read from TZ at start.
std::string AsOwnZone(const std::string&)
{
    char envTZ[64];
    return TzQueryEnvironmentZone(envTZ, sizeof envTZ) ? envTZ : "";
}

const Route kRoutes[] = {
    {"AsAClockRule", AsClockRule},
    {"AsTheProgramsOwnTz", AsOwnZone},
};

class DatabaseNames : public ::testing::TestWithParam<Route> {};

TEST_P(DatabaseNames, ShowWhatGlibcShowsUnderTzSetToThem)
{
    const std::vector<std::string> names = ListDatabaseNames();
    ASSERT_FALSE(names.empty()) << "no zone names below " << kZoneDir;
    for (const std::string& name : names) {
        if (IsReadAsRule(name)) continue;
        ScopedTz tz(name.c_str());
        const std::string text = GetParam().text(name);
        ZoneRule rule;
        EXPECT_TRUE(ParseZoneRule(text.c_str(), &rule)) << name;
        for (int64_t t : kInstants) EXPECT_TRUE(SameAsGlibc(rule, t)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, DatabaseNames, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

TEST(DatabaseNamesReadAsRules, KeepTheDefaultDatesOfTheirRule)
{
    for (const char* name : kNamesReadAsRules) {
        ZoneRule rule;
        ASSERT_TRUE(ParseZoneRule(name, &rule)) << name;
        EXPECT_EQ(rule.kind, ZoneKind::Os2) << name;
        EXPECT_TRUE(rule.defaultRule) << name;
    }
}

}  // namespace
