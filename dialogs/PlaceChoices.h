// Places offered under a field as the user types their name: the lines
// "Seattle, Washington, United States — 07:15, UTC−08:00" that a field's
// drop-down shows (EM_SETCHOICES), and the place behind the line the user
// takes (EN_CHOICE). Used by the clock setup page and the zone dialog.
#pragma once

#include <cstdint>

#include "platform/os2.h"

#define PLACE_CHOICES_MAX 10
// Room for a line: name, state and country of up to 127 bytes each, the
// time and the offset.
#define CCH_PLACELINE 448

// The places a field offers now, in the order of its lines.
struct PLACECHOICES {
    ULONG cPlaces;
    GEOPLACE aPlaces[PLACE_CHOICES_MAX];
    CHAR aszLines[PLACE_CHOICES_MAX][CCH_PLACELINE];  // display code page
};

// The line of a place at the instant (seconds since 1970 UTC): its name,
// state where it has one, and country, then the time there and its UTC
// offset, in the display code page (uconvDisplay; UTF-8 as the place
// database gives it without one). FALSE when the place's zone is not
// understood, so that it would show UTC.
BOOL FormatPlaceLine(HAB hab, UconvObject uconvDisplay, const GEOPLACE* pPlace, int64_t tSeconds, PSZ pszLine,
                     ULONG cbLine);

// Looks up the places whose names begin with the field's text and shows
// them under the field, most populous first; closes its list when there are
// none (fewer than two letters, a digit, as in a zone rule, or no match).
// Places whose zone is not understood are left out. Returns how many.
ULONG OfferPlaceChoices(HWND hwndField, HAB hab, UconvObject uconvDisplay, PLACECHOICES* pChoices);

// The place of line ulLine, as EN_CHOICE tells it; nullptr for none.
const GEOPLACE* ChosenPlace(const PLACECHOICES* pChoices, ULONG ulLine);

// The place's name in the display code page (UTF-8 without uconvDisplay).
void PlaceNameForDisplay(UconvObject uconvDisplay, const GEOPLACE* pPlace, PSZ pszName, ULONG cbName);

// TRUE when a description is one the program gives a clock by itself (the
// default clocks' "(Coordinated Universal Time)" and "(Local Time)", or
// their built-in forms), so that the name of a place may replace it.
BOOL IsDefaultDescription(HAB hab, PCSZ pszDescription);
