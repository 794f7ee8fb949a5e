// Places found by name as text: one tab-separated line per place.
#pragma once

#include <cstdio>

// Prints the places GeoFindPlaces finds for pszText, in the user's language:
// name, state, country, zone, latitude, longitude and population, parted by
// tabs. Returns the process exit code: 0 with places, 1 without.
int PrintPlaces(const char* pszText, std::FILE* out);
