// horaveld-zonedb run as the build runs it: on a small tz table directory
// and ISO 3166 table of the tree, on broken tables, and on the system's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prf/pmshl.h"
#include "tests/support/ScratchDir.h"

namespace {

struct Outcome {
    int status = -1;      // the exit status, -1 when it did not exit
    std::string errors;   // what it wrote to stderr
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the tool with the arguments, no shell in between.
Outcome RunTool(const std::vector<std::string>& args, const std::string& errorsFile)
{
    std::vector<char*> argv{const_cast<char*>(ZONEDB_TOOL)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) ::dup2(fd, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    Outcome outcome;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    outcome.errors = ReadAll(errorsFile);
    return outcome;
}

// A database the tool wrote, read as the program reads it.
class Database {
public:
    explicit Database(const std::string& path) : hini_(PrfOpenProfileReadOnly(0, path.c_str())) {}
    ~Database()
    {
        if (hini_) PrfCloseProfile(hini_);
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool IsOpen() const { return hini_ != NULLHANDLE; }

    // The stored bytes of a value, or "(missing)".
    std::string Value(const char* app, const char* key) const
    {
        ULONG cb = 0;
        if (!PrfQueryProfileSize(hini_, app, key, &cb)) return "(missing)";
        std::string bytes(cb, '\0');
        if (cb && !PrfQueryProfileData(hini_, app, key, bytes.data(), &cb)) return "(unreadable)";
        bytes.resize(cb);
        return bytes;
    }

    // The names of a list: the applications (app null) or the keys of app.
    std::vector<std::string> Names(const char* app) const
    {
        std::vector<std::string> names;
        const std::string list = Value(app, nullptr);
        if (list == "(missing)") return names;
        for (size_t at = 0; at < list.size() && list[at]; at += names.back().size() + 1)
            names.emplace_back(list.c_str() + at);
        return names;
    }

private:
    HINI hini_;
};

// A text as the profile services store it, with its NUL.
std::string Stored(const std::string& text) { return text + std::string(1, '\0'); }

class ZoneDbTool : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string target = dir.File("ZONEINFO.EN");

    Outcome Run(const std::vector<std::string>& args) { return RunTool(args, errors_.File("stderr")); }

private:
    ScratchDir errors_;  // apart, so that dir holds only what the tool leaves
};

TEST_F(ZoneDbTool, TheFixtureGivesCountriesWithTheirZonesAndEachZoneOnce)
{
    const Outcome run = Run({target, ZONEDB_FIXTURE, ZONEDB_NAMES_FIXTURE});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"ZONEINFO.EN"})) << "nothing left beside it";
    Database db(target);
    ASSERT_TRUE(db.IsOpen());

    struct Case {
        const char* name;
        const char* app;
        const char* key;
        std::string value;
    } cases[] = {
        {"English name", "CH", ".EN", Stored("Switzerland")},
        {"name in UTF-8", "CI", ".EN", Stored("C\xc3\xb4te d'Ivoire")},
        {"iso-codes' name over tzdata's", "GB", ".EN", Stored("United Kingdom")},
        {"iso-codes' common name over its name", "KR", ".EN", Stored("South Korea")},
        {"a code iso-codes lacks keeps iso3166.tab's name", "DE", ".EN", Stored("Germany")},
        {"a code in small letters is not iso-codes' entry", "DK", ".EN", Stored("Denmark")},
        {"a blank name is not taken", "LI", ".EN", Stored("Liechtenstein")},
        {"a code only zone.tab has, named by iso-codes", "US", ".EN", Stored("United States")},
        {"a country's zone key", "CH", "Europe/Zurich", Stored("")},
        {"a second country of the same zone", "LI", "Europe/Zurich", Stored("")},
        {"a country of a joined code", "DK", "Europe/Berlin", Stored("")},
        {"rule", "Europe/Zurich", "TZ", Stored("Europe/Zurich")},
        {"coordinates of the first line naming the zone", "Europe/Zurich", "Coordinates", Stored("+4723+00832")},
        {"seconds kept", "America/New_York", "Coordinates", Stored("+404251-0740023")},
        {"west of Greenwich", "Africa/Abidjan", "Coordinates", Stored("+0519-00402")},
        {"no comment stored", "America/New_York", "Eastern (most areas)", "(missing)"},
    };
    for (const Case& c : cases) EXPECT_EQ(db.Value(c.app, c.key), c.value) << c.name;

    EXPECT_EQ(db.Names("BV"), (std::vector<std::string>{".EN"})) << "a country without zones";
    // The dialog takes the first zone written as the country's principal one.
    EXPECT_EQ(db.Names("US"), (std::vector<std::string>{".EN", "America/New_York", "America/Adak"}));
    EXPECT_EQ(db.Names("Europe/Zurich"), (std::vector<std::string>{"TZ", "Coordinates"}));
    const std::vector<std::string> apps = db.Names(nullptr);
    EXPECT_EQ(std::multiset<std::string>(apps.begin(), apps.end()),
              (std::multiset<std::string>{"CH", "LI", "BV", "CI", "DE", "DK", "GB", "KR", "US", "Europe/Zurich",
                                          "Africa/Abidjan", "America/New_York", "America/Adak", "Europe/Berlin",
                                          "Europe/London", "Asia/Seoul"}));
}

// Without iso-codes the database is still written, in tzdata's words; a
// table that is there but broken stops the build as broken tz tables do.
TEST_F(ZoneDbTool, CountryNamesWithoutOrWithABrokenIsoCodesTable)
{
    const Outcome missing = Run({target, ZONEDB_FIXTURE, dir.File("no-such.json")});
    ASSERT_EQ(missing.status, 0) << missing.errors;
    EXPECT_NE(missing.errors.find("no-such.json"), std::string::npos) << "says so: " << missing.errors;
    {
        Database db(target);
        EXPECT_EQ(db.Value("GB", ".EN"), Stored("Britain (UK)"));
        EXPECT_EQ(db.Value("US", ".EN"), "(missing)");
    }

    struct Case {
        const char* name;
        std::string json;
        const char* message;
    } cases[] = {
        {"not JSON", "{\"3166-1\": [", "at byte"},
        {"another table", "{\"639-2\": []}", "\"3166-1\""},
        {"an array at the top", "[]", "\"3166-1\""},
    };
    for (const Case& c : cases) {
        ScratchDir names;
        WriteAll(names.File("iso_3166-1.json"), c.json);
        WriteAll(target, "the database before");
        const Outcome run = Run({target, ZONEDB_FIXTURE, names.File("iso_3166-1.json")});
        EXPECT_NE(run.status, 0) << c.name;
        EXPECT_NE(run.errors.find("iso_3166-1.json"), std::string::npos) << c.name << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.name << ": " << run.errors;
        EXPECT_EQ(ReadAll(target), "the database before") << c.name;
    }
}

TEST_F(ZoneDbTool, CountryNamesInALanguageFromItsCatalog)
{
    const Outcome run = Run(
        {"--language", "de", "--locale-dir", ZONEDB_LOCALE_FIXTURE, target, ZONEDB_FIXTURE, ZONEDB_NAMES_FIXTURE});
    ASSERT_EQ(run.status, 0) << run.errors;
    {
        Database db(target);
        EXPECT_EQ(db.Value("GB", ".EN"), Stored("Vereinigtes K\xC3\xB6nigreich"));
        EXPECT_EQ(db.Value("DE", ".EN"), Stored("Deutschland")) << "a name of iso3166.tab is translated too";
        EXPECT_EQ(db.Value("CI", ".EN"), Stored("C\xC3\xB4te d'Ivoire")) << "one the catalog lacks stays English";
        EXPECT_EQ(db.Value("CH", "Europe/Zurich"), Stored("")) << "the zones as in English";
    }

    WriteAll(target, "the database before");
    const Outcome unknown = Run(
        {"--language", "xx", "--locale-dir", ZONEDB_LOCALE_FIXTURE, target, ZONEDB_FIXTURE, ZONEDB_NAMES_FIXTURE});
    EXPECT_NE(unknown.status, 0);
    EXPECT_NE(unknown.errors.find("xx"), std::string::npos) << unknown.errors;
    EXPECT_EQ(ReadAll(target), "the database before") << "no database with English names under another's name";
}

TEST_F(ZoneDbTool, ANewDatabaseReplacesTheOldOneWhole)
{
    ASSERT_EQ(Run({target, ZONEDB_FIXTURE}).status, 0);
    Database before(target);
    ASSERT_TRUE(before.IsOpen());

    ScratchDir tables;
    WriteAll(tables.File("iso3166.tab"), "CH\tSchweiz\n");
    WriteAll(tables.File("zone.tab"), "CH\t+4723+00832\tEurope/Zurich\n");
    const Outcome again = Run({target, tables.File(""), tables.File("no-names.json")});
    ASSERT_EQ(again.status, 0) << again.errors;

    EXPECT_EQ(before.Value("CH", ".EN"), Stored("Switzerland")) << "a reader keeps the file it opened";
    Database after(target);
    EXPECT_EQ(after.Value("CH", ".EN"), Stored("Schweiz"));
    EXPECT_EQ(after.Names(nullptr), (std::vector<std::string>{"CH", "Europe/Zurich"})) << "nothing of the old one";
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"ZONEINFO.EN"}));
}

TEST_F(ZoneDbTool, BrokenTablesAreNamedAndLeaveTheDatabaseAsItWas)
{
    const std::string countries = "CH\tSwitzerland\n";
    struct Case {
        const char* name;
        std::string iso3166;  // "(none)": no such file
        std::string zones;
        const char* message;  // what stderr names
    } cases[] = {
        {"no iso3166.tab", "(none)", "CH\t+4723+00832\tEurope/Zurich\n", "iso3166.tab"},
        {"no zone.tab", countries, "(none)", "zone.tab"},
        {"a zone line without a zone", countries, "# c\nCH\t+4723+00832\n", "zone.tab:2:"},
        {"coordinates without a longitude", countries, "CH\t+4723\tEurope/Zurich\n", "zone.tab:1:"},
        {"minutes cut short", countries, "CH\t+472+00832\tEurope/Zurich\n", "zone.tab:1:"},
        {"a code in small letters", countries, "ch\t+4723+00832\tEurope/Zurich\n", "zone.tab:1:"},
        {"a zone named as a country would be", countries, "CH\t+4723+00832\tZH\n", "zone.tab:1:"},
        {"a zone named as country data", countries, "CH\t+4723+00832\t.Zurich\n", "zone.tab:1:"},
        {"a country without a name", "CH\n", "", "iso3166.tab:1:"},
        {"a code of three letters", "CHE\tSwitzerland\n", "", "iso3166.tab:1:"},
    };
    for (const Case& c : cases) {
        ScratchDir tables;
        if (c.iso3166 != "(none)") WriteAll(tables.File("iso3166.tab"), c.iso3166);
        if (c.zones != "(none)") WriteAll(tables.File("zone.tab"), c.zones);
        WriteAll(target, "the database before");
        const Outcome run = Run({target, tables.File("")});
        EXPECT_NE(run.status, 0) << c.name;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.name << ": " << run.errors;
        EXPECT_EQ(ReadAll(target), "the database before") << c.name;
        EXPECT_EQ(dir.Names(), (std::set<std::string>{"ZONEINFO.EN"})) << c.name;
    }
}

TEST_F(ZoneDbTool, ATargetThatCannotBeWrittenIsNamed)
{
    const std::string nowhere = dir.File("no-such-folder/ZONEINFO.EN");
    const Outcome run = Run({nowhere, ZONEDB_FIXTURE});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find(nowhere), std::string::npos) << run.errors;
}

// Every zone.tab line of the system, read here on its own.
TEST_F(ZoneDbTool, TheSystemsTablesAreTakenWhole)
{
    const Outcome run = Run({target});
    ASSERT_EQ(run.status, 0) << run.errors;
    Database db(target);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.Value("FR", ".EN"), Stored("France"));
    EXPECT_EQ(db.Value("GB", ".EN"), Stored("United Kingdom")) << "iso-codes' name";
    EXPECT_EQ(db.Value("Europe/Paris", "Coordinates"), Stored("+4852+00220"));

    std::ifstream zoneTab("/usr/share/zoneinfo/zone.tab");
    ASSERT_TRUE(zoneTab);
    int zones = 0;
    for (std::string line; std::getline(zoneTab, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string code, coordinates, zone;
        std::getline(fields, code, '\t');
        std::getline(fields, coordinates, '\t');
        std::getline(fields, zone, '\t');
        ++zones;
        EXPECT_EQ(db.Value(code.c_str(), zone.c_str()), Stored("")) << line;
        EXPECT_EQ(db.Value(zone.c_str(), "TZ"), Stored(zone)) << line;
        EXPECT_EQ(db.Value(zone.c_str(), "Coordinates"), Stored(coordinates)) << line;
    }
    EXPECT_GT(zones, 0) << "the system's zone.tab lists zones";
}

}  // namespace
