#include "app/PrintPlaces.h"

#include <charconv>
#include <clocale>

#include "platform/geo/pmgeo.h"

namespace {

// As many places as the place field's drop-down offers.
constexpr ULONG kMaxPlaces = 10;

// Degrees in the shortest form that reads back the same, with a point
// whatever the locale says.
void PrintDegrees(double degrees, std::FILE* out)
{
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, degrees);
    std::fwrite(buf, 1, size_t(result.ptr - buf), out);
}

void PrintPlace(const GEOPLACE& place, std::FILE* out)
{
    std::fprintf(out, "%s\t%s\t%s\t%s\t", place.szName, place.szState, place.szCountry, place.szZone);
    PrintDegrees(place.dLatitude, out);
    std::fputc('\t', out);
    PrintDegrees(place.dLongitude, out);
    std::fprintf(out, "\t%lu\n", static_cast<unsigned long>(place.ulPopulation));
}

}  // namespace

int PrintPlaces(const char* pszText, std::FILE* out)
{
    // The names come in the language of the user's locale, as in the window.
    std::setlocale(LC_ALL, "");
    GEOPLACE places[kMaxPlaces];
    const ULONG count = GeoFindPlaces(pszText, places, kMaxPlaces);
    for (ULONG i = 0; i < count; ++i) PrintPlace(places[i], out);
    return count ? 0 : 1;
}
