// The local default clock shows the zone TZ names, as the C library would.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/PrintClocks.h"
#include "app/SettingsProfile.h"
#include "resources/Resources.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/UtcTime.h"

namespace {

// The second line of --print for a profile without clocks: the local clock.
std::string LocalClockLine(int64_t at)
{
    ScratchDir dir;
    SetSettingsProfileFile(dir.File("horaveld.ini").c_str());
    std::FILE* out = std::tmpfile();
    if (!out) return "";
    PrintClocks(at, out);
    std::rewind(out);
    char line[1024] = "";
    std::string second;
    if (std::fgets(line, sizeof line, out) && std::fgets(line, sizeof line, out)) second = line;
    std::fclose(out);
    SetSettingsProfileFile(nullptr);
    return second;
}

TEST(LocalZone, TzNamingADatabaseZoneShowsThatZone)
{
    ScopedEnv lang("LANG", "C.UTF-8");
    ScopedEnv all("LC_ALL", "C.UTF-8");
    WinBindModuleResources(NULLHANDLE, &ProgramResources);
    struct Row {
        const char* tz;
        const char* time;  // at 2024-07-01T12:00:00Z
    } rows[] = {
        {"CET", "\t14:00:00\t"},
        {"PRC", "\t20:00:00\t"},
        {"Navajo", "\t06:00:00\t"},
        {"EST5EDT", "\t08:00:00\t"},  // a rule: the OS/2 default dates, daylight time in July
    };
    for (const Row& r : rows) {
        ScopedEnv tz("TZ", r.tz);
        const std::string line = LocalClockLine(kJuly1Noon);
        EXPECT_NE(line.find(r.time), std::string::npos) << "TZ=" << r.tz << ": " << line;
    }
}

}  // namespace
