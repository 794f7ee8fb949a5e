#include "tools/zonedb/ZoneTables.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace zonedb {

namespace {

// The lines of a table that are not comments nor blank, with their numbers.
struct Line {
    int number;
    std::vector<std::string> fields;  // split at tabs
};

std::optional<std::vector<Line>> ReadTable(const std::string& path, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        Line line{number, {}};
        std::istringstream fields(text);
        for (std::string field; std::getline(fields, field, '\t');) line.fields.push_back(field);
        lines.push_back(std::move(line));
    }
    if (in.bad()) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return lines;
}

// The program reads two-character names without "/" as countries and keys
// beginning with "." or "*" otherwise, so a zone must not be named so.
bool IsZoneName(const std::string& name)
{
    if (name.empty() || name[0] == '.' || name[0] == '*') return false;
    if (name.size() <= 2 && name.find('/') == std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](unsigned char c) { return c <= ' '; });
}

// ±DDMM[SS]±DDDMM[SS]
bool IsCoordinates(const std::string& text)
{
    static const std::regex form(R"([+-]\d{4}(\d{2})?[+-]\d{5}(\d{2})?)");
    return std::regex_match(text, form);
}

std::string Where(const std::string& path, const Line& line)
{
    return path + ":" + std::to_string(line.number) + ": ";
}

Country& CountryOf(ZoneTables& tables, const std::string& code)
{
    auto it = std::find_if(tables.countries.begin(), tables.countries.end(),
                           [&](const Country& c) { return c.code == code; });
    if (it != tables.countries.end()) return *it;
    return tables.countries.emplace_back(Country{code, std::nullopt, {}});
}

bool ReadCountries(const std::string& path, ZoneTables& tables, std::string* error)
{
    auto lines = ReadTable(path, error);
    if (!lines) return false;
    for (const Line& line : *lines) {
        if (line.fields.size() != 2 || !IsCountryCode(line.fields[0]) || line.fields[1].empty()) {
            *error = Where(path, line) + "expected a country code and a name";
            return false;
        }
        CountryOf(tables, line.fields[0]).name = line.fields[1];
    }
    return true;
}

// Codes may be one or a comma-separated list, as zone1970.tab writes them.
std::optional<std::vector<std::string>> CodesOf(const std::string& field)
{
    std::vector<std::string> codes;
    std::istringstream in(field);
    for (std::string code; std::getline(in, code, ',');) {
        if (!IsCountryCode(code)) return std::nullopt;
        codes.push_back(code);
    }
    if (codes.empty()) return std::nullopt;
    return codes;
}

void AddZone(ZoneTables& tables, const std::vector<std::string>& codes, const std::string& coordinates,
             const std::string& name)
{
    auto known = std::find_if(tables.zones.begin(), tables.zones.end(), [&](const Zone& z) { return z.name == name; });
    if (known == tables.zones.end()) tables.zones.push_back(Zone{name, coordinates});
    for (const std::string& code : codes) {
        std::vector<std::string>& zones = CountryOf(tables, code).zones;
        if (std::find(zones.begin(), zones.end(), name) == zones.end()) zones.push_back(name);
    }
}

bool ReadZones(const std::string& path, ZoneTables& tables, std::string* error)
{
    auto lines = ReadTable(path, error);
    if (!lines) return false;
    for (const Line& line : *lines) {
        const auto& f = line.fields;
        std::optional<std::vector<std::string>> codes;
        if (f.size() < 3 || f.size() > 4 || !(codes = CodesOf(f[0])) || !IsCoordinates(f[1]) || !IsZoneName(f[2])) {
            *error = Where(path, line) + "expected country codes, coordinates and a zone name";
            return false;
        }
        AddZone(tables, *codes, f[1], f[2]);
    }
    return true;
}

}  // namespace

bool IsCountryCode(const std::string& code)
{
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::optional<ZoneTables> ReadZoneTables(const std::string& dir, std::string* error)
{
    ZoneTables tables;
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    if (!ReadCountries(prefix + "iso3166.tab", tables, error)) return std::nullopt;
    if (!ReadZones(prefix + "zone.tab", tables, error)) return std::nullopt;
    return tables;
}

}  // namespace zonedb
