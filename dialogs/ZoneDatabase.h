// The time zone database ZONEINFO.<language>: a read-only profile whose
// two-character applications are countries (key ".EN" their display name,
// every key not beginning with "." one of their zones) and whose zone
// applications hold "TZ" (the zone rule) and "Coordinates" (the stored form
// of the zone's reference point). It fills the country and zone lists of the
// time zone dialog.
#pragma once

#include "platform/os2.h"
#include "record/PanelData.h"

// Room for the name or path of the database file that was tried.
#define CCH_ZONEDBFILE 1024

// Room for a zone entry's item text: the rule, and a tab and the
// coordinates when the whole fits in 127 characters.
#define CCH_ZONEITEM 128

// Opens the database read-only; a missing file is never created. It is
// looked for by its bare name ("ZONEINFO." and the code of string 10001, "EN"
// when that cannot be loaded) in the current directory, then beside the
// program, then in the installed data directory; where no place holds the
// language's own, ZONEINFO.EN is looked for so. pszFile receives the file
// that was tried (the bare name when none of them holds it), for the error
// box. NULLHANDLE when it cannot be opened; the caller closes the handle
// with PrfCloseProfile.
HINI OpenZoneDatabase(HAB hab, PSZ pszFile, ULONG cchFile);

// Inserts one entry per country into the list (a list box or combo box),
// sorted by display name in the collation of the user's locale; the item
// handle of each is an allocated copy of the two-character country code.
// FALSE when the list of applications cannot be read, is empty, or no room
// can be had for it.
BOOL ListCountries(HINI hini, HWND hwndList, UconvObject uconvUtf8, UconvObject uconvDisplay);

// Inserts one entry per zone of the country into the list, sorted by zone
// name, and selects the country's principal zone: the first of its keys
// that names a zone (zone.tab's first line for it). The item handle of each is an allocated
// CCH_ZONEITEM-byte text: the rule, then a tab and the coordinates.
void ListZones(HINI hini, PCSZ pszCountry, HWND hwndList, UconvObject uconvUtf8, UconvObject uconvDisplay);

// What the entry at index holds: the country code of a country entry, the
// item text of a zone entry; nullptr for no entry.
PCSZ QueryZoneListHandle(HWND hwndList, LONG index);

// Splits a zone entry's item text into its rule and its coordinates; what
// of the coordinates cannot be read is 0, as is all of them without a tab.
void ReadZoneItem(PCSZ pszItem, CHAR szRule[CCH_ZONEITEM], WTDCOORDS* pCoords);

// Frees the item handles that ListCountries or ListZones gave the list's
// entries, then deletes all its items.
void EmptyZoneList(HWND hwndList);

// The error box of string 10903, its "%s" replaced by pszFile, owned by
// hwndOwner.
ULONG ShowZoneDatabaseError(HWND hwndOwner, PCSZ pszFile);
