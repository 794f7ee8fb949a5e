// Places a user may mean by a name ("Seattle", "São Paulo", "München"), from
// the system's place database, in the program's terms.
#pragma once

#include "platform/os2def.h"

// A place a user may mean by a name, as the place database gives it.
typedef struct _GEOPLACE {
    CHAR szName[128];       // UTF-8, in the user's language where translated
    CHAR szState[128];      // UTF-8; empty when none
    CHAR szCountry[128];    // UTF-8, in the user's language where translated
    CHAR szCountryCode[4];  // ISO 3166 alpha-2, e.g. "US"
    CHAR szZone[64];        // IANA zone name, e.g. "America/Los_Angeles"
    double dLatitude;       // degrees, north positive
    double dLongitude;      // degrees, east positive
    ULONG ulPopulation;
} GEOPLACE, *PGEOPLACE;

// Fills up to cMax places whose names begin with pszText (UTF-8; case and
// accents ignored), names equal to the text first, then by population,
// largest first; the names of the user's language and the English ones both
// count, each place once. Returns how many; 0 for a text of fewer than two
// characters (after trimming blanks), one containing a digit, or no match.
ULONG GeoFindPlaces(PCSZ pszText, PGEOPLACE aPlaces, ULONG cMax);

// Starts loading the place data on a worker thread, so that the first
// GeoFindPlaces does not wait for it; harmless to call more than once.
// The user's language is that of the process locale when the data loads
// (LC_MESSAGES, LANGUAGE), so the program sets its locale first.
VOID GeoPreparePlaces(VOID);
