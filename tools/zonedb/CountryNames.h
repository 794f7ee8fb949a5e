// Country names as people say them ("United Kingdom", "South Korea"), from
// the ISO 3166 table of Debian's iso-codes (iso_3166-1.json), which the tz
// database's own iso3166.tab writes in its catalogue style ("Britain (UK)",
// "Korea (South)").
#pragma once

#include <map>
#include <optional>
#include <string>

#include "tools/zonedb/ZoneTables.h"

namespace zonedb {

// Where Debian's iso-codes puts the table.
inline constexpr char kIsoCodesTable[] = "/usr/share/iso-codes/json/iso_3166-1.json";

// The table's names by two-letter code: "common_name" where an entry has
// one, else "name". Nothing when the file cannot be read or is not of the
// table's shape, with a message naming the file in *error.
std::optional<std::map<std::string, std::string>> ReadCountryNames(const std::string& path, std::string* error);

// Gives each country that the table names its name; the others keep what
// iso3166.tab gave them.
void ApplyCountryNames(const std::map<std::string, std::string>& names, ZoneTables& tables);

// Puts each country's name into the language ("de") through iso-codes'
// message catalog (the domain iso_3166-1 under localeDir); a name the
// catalog lacks stays English. False, leaving the names alone, when the
// catalog of that language cannot be found.
bool TranslateCountryNames(const std::string& language, const std::string& localeDir, ZoneTables& tables);

}  // namespace zonedb
