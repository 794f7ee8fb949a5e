// horaveld-zonedb [--language LL [--locale-dir DIR]] OUTPUT [TZDATA-DIR [ISO3166-JSON]]:
// writes the time zone database (a profile: one application per country,
// ".EN" its name and one key per zone, the principal zone first; one
// application per zone, "TZ" its IANA name and "Coordinates" as zone.tab
// gives them) from the tz database's iso3166.tab and zone.tab, with the
// country names of iso-codes' ISO 3166 table where there is one. With
// --language the names are in that language, from iso-codes' catalogs; the
// key keeps its name ".EN", which is the one the program reads.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <filesystem>

#include "platform/prf/pmshl.h"
#include "tools/zonedb/CountryNames.h"
#include "tools/zonedb/ZoneTables.h"

namespace {

const char kProgram[] = "horaveld-zonedb";
const char kDefaultDir[] = "/usr/share/zoneinfo";
const char kDefaultLocaleDir[] = "/usr/share/locale";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return 1;
}

bool WriteText(HINI hini, const std::string& app, const std::string& key, const std::string& text)
{
    return PrfWriteProfileString(hini, app.c_str(), key.c_str(), text.c_str());
}

bool WriteTables(HINI hini, const zonedb::ZoneTables& tables)
{
    for (const zonedb::Country& country : tables.countries) {
        if (country.name && !WriteText(hini, country.code, ".EN", *country.name)) return false;
        for (const std::string& zone : country.zones)
            if (!WriteText(hini, country.code, zone, "")) return false;
    }
    for (const zonedb::Zone& zone : tables.zones)
        if (!WriteText(hini, zone.name, "TZ", zone.name) || !WriteText(hini, zone.name, "Coordinates", zone.coordinates))
            return false;
    return true;
}

// A new file of its own beside the target, empty, with the mode a new file
// of this process gets; its path, or "" on failure.
std::string CreateNewFile(const std::string& target)
{
    std::string path = target + ".XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return {};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

// Written whole into a new file, then renamed into place, so that a reader
// sees the old database or the new one, never part of one.
int WriteDatabase(const std::string& target, const zonedb::ZoneTables& tables)
{
    const std::string fresh = CreateNewFile(target);
    if (fresh.empty()) return Fail("cannot create a file beside " + target + ": " + std::strerror(errno));
    HINI hini = PrfOpenProfile(0, fresh.c_str());
    bool ok = hini != NULLHANDLE && WriteTables(hini, tables);
    if (hini != NULLHANDLE) ok = PrfCloseProfile(hini) && ok;
    if (!ok) {
        ::unlink(fresh.c_str());
        return Fail("cannot write " + fresh);
    }
    if (std::rename(fresh.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(fresh.c_str());
        return Fail("cannot rename " + fresh + " to " + target + ": " + std::strerror(err));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string language, localeDir = kDefaultLocaleDir;
    int first = 1;
    for (; first + 1 < argc; first += 2) {
        if (!std::strcmp(argv[first], "--language"))
            language = argv[first + 1];
        else if (!std::strcmp(argv[first], "--locale-dir"))
            localeDir = argv[first + 1];
        else
            break;
    }
    const int positional = argc - first;
    if (positional < 1 || positional > 3 || argv[first][0] == '-') {
        std::fprintf(stderr,
                     "usage: %s [--language LL [--locale-dir DIR]] OUTPUT [TZDATA-DIR [ISO3166-JSON]]\n"
                     "(TZDATA-DIR holds iso3166.tab and zone.tab; default %s)\n"
                     "(ISO3166-JSON gives the country names; default %s)\n"
                     "(LL: the language of the names, from iso-codes' catalogs in DIR; default %s)\n",
                     kProgram, kDefaultDir, zonedb::kIsoCodesTable, kDefaultLocaleDir);
        return 2;
    }
    const std::string target = argv[first];
    const std::string dir = positional >= 2 ? argv[first + 1] : kDefaultDir;
    const std::string namesTable = positional == 3 ? argv[first + 2] : zonedb::kIsoCodesTable;
    std::string error;
    auto tables = zonedb::ReadZoneTables(dir, &error);
    if (!tables) return Fail(error);
    // Without iso-codes the database is still whole, in tzdata's words.
    std::error_code ec;
    if (!std::filesystem::exists(namesTable, ec)) {
        std::fprintf(stderr, "%s: no %s: the countries keep the names of iso3166.tab\n", kProgram, namesTable.c_str());
    } else {
        const auto names = zonedb::ReadCountryNames(namesTable, &error);
        if (!names) return Fail(error);
        zonedb::ApplyCountryNames(*names, *tables);
    }
    if (!language.empty() && !zonedb::TranslateCountryNames(language, localeDir, *tables))
        return Fail("no catalog of country names in " + language + " under " + localeDir);
    return WriteDatabase(target, *tables);
}
