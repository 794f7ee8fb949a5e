// The two tables of the tz database that list countries and their zones:
// iso3166.tab (code and English name) and zone.tab (codes, coordinates,
// zone name, comment), read into what the zone database holds.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zonedb {

struct Zone {
    std::string name;         // the IANA name, such as Europe/Paris
    std::string coordinates;  // as zone.tab writes them, seconds included
};

struct Country {
    std::string code;                // two capital letters
    std::optional<std::string> name; // from iso3166.tab; none when it lists no such code
    std::vector<std::string> zones;  // in the order of zone.tab
};

struct ZoneTables {
    std::vector<Country> countries;  // iso3166.tab's order, then codes only zone.tab has
    std::vector<Zone> zones;         // each once, in the order of zone.tab
};

// Two capital letters A to Z.
bool IsCountryCode(const std::string& code);

// Reads both tables from the directory; on failure nothing, with a message
// naming the file (and line) in *error.
std::optional<ZoneTables> ReadZoneTables(const std::string& dir, std::string* error);

}  // namespace zonedb
