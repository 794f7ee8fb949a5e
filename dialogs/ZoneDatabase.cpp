#include "dialogs/ZoneDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/MessageHelpers.h"
#include "dialogs/Coordinates.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"

namespace {

constexpr ULONG CCH_LANGUAGE = 5;     // at most 4 characters and the NUL
constexpr ULONG CB_COUNTRYNAME = 100;
constexpr ULONG CB_ZONENAME = 128;
constexpr ULONG CB_ZONERULE = 64;
constexpr ULONG CB_COORDINATES = 128;
constexpr PCSZ DEFAULT_COORDINATES = "+0+0";

void BareFileName(HAB hab, PSZ pszName, ULONG cchName)
{
    CHAR szLanguage[CCH_LANGUAGE];
    if (WinLoadString(hab, NULLHANDLE, IDS_LANGUAGE, sizeof szLanguage, szLanguage) == 0)
        std::strcpy(szLanguage, "EN");
    std::snprintf(pszName, cchName, "%s.%s", "ZONEINFO", szLanguage);
}

constexpr PCSZ ENGLISH_FILE = "ZONEINFO.EN";

// The first place that holds the file: the current directory, beside the
// program, the installed data directory; the bare name when none does.
void LocateFile(PCSZ pszName, PSZ pszFile, ULONG cchFile)
{
    CHAR szDir[CCH_ZONEDBFILE] = "";
    PCSZ dirs[3] = {"", "", nullptr};
    if (WinQueryProgramDir(sizeof szDir, szDir) > 0) dirs[1] = szDir;
#ifdef HORAVELD_DATADIR
    dirs[2] = HORAVELD_DATADIR "/";
#endif
    for (PCSZ dir : dirs) {
        if (!dir || (dir != dirs[0] && !dir[0])) continue;
        std::snprintf(pszFile, cchFile, "%s%s", dir, pszName);
        if (WinFileExists(pszFile)) return;
    }
    std::snprintf(pszFile, cchFile, "%s", pszName);
}

// The list of application names (pszApp null) or of an application's keys,
// read whole into an allocated buffer the caller frees; nullptr when there
// is none, it cannot be read, or no room can be had for it.
PSZ QueryNameList(HINI hini, PCSZ pszApp)
{
    ULONG cb = 0;
    if (!PrfQueryProfileSize(hini, pszApp, nullptr, &cb) || cb == 0) return nullptr;
    // One more zero byte ends the list even when the read comes short.
    PSZ pszList = static_cast<PSZ>(std::calloc(cb + 1, 1));
    if (!pszList) return nullptr;
    if (!PrfQueryProfileData(hini, pszApp, nullptr, pszList, &cb) || cb == 0) {
        std::free(pszList);
        return nullptr;
    }
    return pszList;
}

// The UTF-8 text in UCS-2; false without the object or when it fails.
bool TextToUcs(PCSZ pszUtf8, UconvObject uconvUtf8, UniChar uni[CB_ZONENAME])
{
    return uconvUtf8 && UniStrToUcs(uconvUtf8, uni, pszUtf8, int(CB_ZONENAME)) == ULS_SUCCESS;
}

// The UTF-8 text in the display code page; as stored when a conversion
// object is missing or either conversion fails.
void TextForDisplay(PCSZ pszUtf8, UconvObject uconvUtf8, UconvObject uconvDisplay, PSZ pszOut, ULONG cbOut)
{
    UniChar uni[CB_ZONENAME];
    if (uconvDisplay && TextToUcs(pszUtf8, uconvUtf8, uni) &&
        UniStrFromUcs(uconvDisplay, pszOut, uni, int(cbOut)) == ULS_SUCCESS)
        return;
    std::snprintf(pszOut, cbOut, "%s", pszUtf8);
}

bool IsCountryName(PCSZ pszName)
{
    return std::strlen(pszName) == 2 && !std::strchr(pszName, '/');
}

// Inserts the text where LM_INSERTITEM's lWhere says and gives the new item
// the allocated handle, which is freed when the item cannot be had; false
// then.
bool InsertWithHandle(HWND hwndList, LONG lWhere, PCSZ pszText, PSZ pszHandle)
{
    const LONG index = LONGFROMMR(WinSendMsg(hwndList, LM_INSERTITEM, MPFROMSHORT(lWhere), MPFROMP(pszText)));
    if (index < 0 || !WinSendMsg(hwndList, LM_SETITEMHANDLE, MPFROMSHORT(index), MPFROMP(pszHandle))) {
        if (index >= 0) WinSendMsg(hwndList, LM_DELETEITEM, MPFROMSHORT(index), MPVOID);
        std::free(pszHandle);
        return false;
    }
    return true;
}

// A country as the list shows it, and its display name in UCS-2 to sort by.
struct Country {
    std::vector<UniChar> name;
    std::string shown;
    CHAR szCode[3];
};

Country ReadCountry(HINI hini, PCSZ pszCode, UconvObject uconvUtf8, UconvObject uconvDisplay)
{
    Country country;
    CHAR szName[CB_COUNTRYNAME], szShown[CB_COUNTRYNAME];
    PrfQueryProfileString(hini, pszCode, ".EN", pszCode, szName, sizeof szName);
    TextForDisplay(szName, uconvUtf8, uconvDisplay, szShown, sizeof szShown);
    country.shown = szShown;
    UniChar uni[CB_ZONENAME];
    if (TextToUcs(szName, uconvUtf8, uni)) {
        country.name.assign(uni, uni + UniStrlen(uni) + 1);
    } else {
        // Shown as stored, and sorted so.
        for (PCSZ p = szName; *p; ++p) country.name.push_back(static_cast<UCHAR>(*p));
        country.name.push_back(0);
    }
    std::snprintf(country.szCode, sizeof country.szCode, "%s", pszCode);
    return country;
}

// By the collation of the user's locale, as a reader of the display
// language expects ("Åland Islands" among the A's in English, after "Z" in
// Swedish); names that collate alike stay in the database's order.
void SortCountries(std::vector<Country>& countries)
{
    LocaleObject locale = nullptr;
    if (UniCreateLocaleObject(UNI_MBS_STRING_POINTER, "", &locale) != ULS_SUCCESS) locale = nullptr;
    std::stable_sort(countries.begin(), countries.end(), [locale](const Country& a, const Country& b) {
        return UniStrcoll(locale, a.name.data(), b.name.data()) < 0;
    });
    if (locale) UniFreeLocaleObject(locale);
}

void InsertCountry(HWND hwndList, const Country& country)
{
    PSZ pszCopy = static_cast<PSZ>(std::calloc(3, 1));
    if (!pszCopy) return;
    std::memcpy(pszCopy, country.szCode, 2);
    InsertWithHandle(hwndList, LIT_END, country.shown.c_str(), pszCopy);
}

// A key of more than one character that begins with "*" names the zone
// without it.
void ZoneNameOfKey(PCSZ pszKey, PSZ pszName, ULONG cbName)
{
    if (pszKey[0] == '*' && pszKey[1]) ++pszKey;
    std::snprintf(pszName, cbName, "%s", pszKey);
}

// The rule, and a tab and the coordinates when the whole fits.
PSZ ZoneItemText(HINI hini, PCSZ pszZone)
{
    CHAR szRule[CB_ZONERULE], szCoordinates[CB_COORDINATES];
    PrfQueryProfileString(hini, pszZone, "TZ", "", szRule, sizeof szRule);
    PrfQueryProfileString(hini, pszZone, "Coordinates", DEFAULT_COORDINATES, szCoordinates, sizeof szCoordinates);
    PSZ pszItem = static_cast<PSZ>(std::calloc(CCH_ZONEITEM, 1));
    if (!pszItem) return nullptr;
    std::strcpy(pszItem, szRule);
    if (std::strlen(szRule) + std::strlen(szCoordinates) + 1 < CCH_ZONEITEM) {
        std::strcat(pszItem, "\t");
        std::strcat(pszItem, szCoordinates);
    }
    return pszItem;
}

// The new entry's item text, nullptr when it could not be listed.
PCSZ AddZone(HINI hini, PCSZ pszKey, HWND hwndList, UconvObject uconvUtf8, UconvObject uconvDisplay)
{
    CHAR szZone[CB_ZONENAME], szShown[CB_ZONENAME];
    ZoneNameOfKey(pszKey, szZone, sizeof szZone);
    PSZ pszItem = ZoneItemText(hini, szZone);
    if (!pszItem) return nullptr;
    TextForDisplay(szZone, uconvUtf8, uconvDisplay, szShown, sizeof szShown);
    return InsertWithHandle(hwndList, LIT_SORTASCENDING, szShown, pszItem) ? pszItem : nullptr;
}

// Where the entry with this item text went in the sorted list; 0 when it is
// not there.
LONG IndexOfHandle(HWND hwndList, PCSZ pszHandle)
{
    const LONG count = LONGFROMMR(WinSendMsg(hwndList, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < count; ++i)
        if (QueryZoneListHandle(hwndList, i) == pszHandle) return i;
    return 0;
}

}  // namespace

HINI OpenZoneDatabase(HAB hab, PSZ pszFile, ULONG cchFile)
{
    CHAR szName[16];
    BareFileName(hab, szName, sizeof szName);
    CHAR szFile[CCH_ZONEDBFILE];
    LocateFile(szName, szFile, sizeof szFile);
    // A language without a database of its own has the countries in English.
    if (!WinFileExists(szFile) && std::strcmp(szName, ENGLISH_FILE) != 0)
        LocateFile(ENGLISH_FILE, szFile, sizeof szFile);
    if (pszFile && cchFile) std::snprintf(pszFile, cchFile, "%s", szFile);
    return PrfOpenProfileReadOnly(hab, szFile);
}

BOOL ListCountries(HINI hini, HWND hwndList, UconvObject uconvUtf8, UconvObject uconvDisplay)
{
    PSZ pszApps = QueryNameList(hini, nullptr);
    if (!pszApps) return FALSE;
    std::vector<Country> countries;
    for (PCSZ psz = pszApps; *psz; psz += std::strlen(psz) + 1)
        if (IsCountryName(psz)) countries.push_back(ReadCountry(hini, psz, uconvUtf8, uconvDisplay));
    std::free(pszApps);
    SortCountries(countries);
    for (const Country& country : countries) InsertCountry(hwndList, country);
    return TRUE;
}

void ListZones(HINI hini, PCSZ pszCountry, HWND hwndList, UconvObject uconvUtf8, UconvObject uconvDisplay)
{
    if (!pszCountry) return;
    PSZ pszKeys = QueryNameList(hini, pszCountry);
    if (!pszKeys) return;
    // The first zone written is the country's principal one (New York for
    // the United States), the one a user of the country most likely means.
    PCSZ pszPrincipal = nullptr;
    for (PCSZ psz = pszKeys; *psz; psz += std::strlen(psz) + 1) {
        if (psz[0] == '.') continue;
        PCSZ pszItem = AddZone(hini, psz, hwndList, uconvUtf8, uconvDisplay);
        if (!pszPrincipal) pszPrincipal = pszItem;
    }
    WinSendMsg(hwndList, LM_SELECTITEM, MPFROMSHORT(IndexOfHandle(hwndList, pszPrincipal)), MPFROMSHORT(TRUE));
    std::free(pszKeys);
}

PCSZ QueryZoneListHandle(HWND hwndList, LONG index)
{
    if (index < 0) return nullptr;
    return static_cast<PCSZ>(PVOIDFROMMR(WinSendMsg(hwndList, LM_QUERYITEMHANDLE, MPFROMSHORT(index), MPVOID)));
}

void ReadZoneItem(PCSZ pszItem, CHAR szRule[CCH_ZONEITEM], WTDCOORDS* pCoords)
{
    std::strncpy(szRule, pszItem, CCH_ZONEITEM - 1);
    szRule[CCH_ZONEITEM - 1] = '\0';
    CHAR* pszCoords = std::strchr(szRule, '\t');
    if (pszCoords) *pszCoords++ = '\0';
    std::memset(pCoords, 0, sizeof *pCoords);
    if (pszCoords) ParseCoordinates(pszCoords, pCoords);
}

void EmptyZoneList(HWND hwndList)
{
    const LONG count = LONGFROMMR(WinSendMsg(hwndList, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < count; ++i) {
        std::free(const_cast<PSZ>(QueryZoneListHandle(hwndList, i)));
        WinSendMsg(hwndList, LM_SETITEMHANDLE, MPFROMSHORT(i), MPVOID);
    }
    WinSendMsg(hwndList, LM_DELETEALL, MPVOID, MPVOID);
}

ULONG ShowZoneDatabaseError(HWND hwndOwner, PCSZ pszFile)
{
    if (!hwndOwner) hwndOwner = HWND_DESKTOP;
    HAB hab = WinQueryAnchorBlock(hwndOwner);
    CHAR szFormat[CCH_STRING], szText[CCH_STRING + CCH_ZONEDBFILE], szTitle[20];
    if (WinLoadString(hab, NULLHANDLE, IDS_ERROR_ZONEDATABASE, sizeof szFormat, szFormat) == 0) {
        std::snprintf(szText, sizeof szText, "Error %d\n(Failed to load string resource)", IDS_ERROR_ZONEDATABASE);
    } else {
        // The file name goes where "%s" stands; the loaded text is never a format.
        PCSZ pszAt = std::strstr(szFormat, "%s");
        if (pszAt)
            std::snprintf(szText, sizeof szText, "%.*s%s%s", int(pszAt - szFormat), szFormat, pszFile ? pszFile : "",
                          pszAt + 2);
        else
            std::snprintf(szText, sizeof szText, "%s", szFormat);
    }
    LoadStringOr(hab, IDS_ERROR_TITLE, "Error", szTitle, sizeof szTitle);
    return WinMessageBox(HWND_DESKTOP, hwndOwner, szText, szTitle, 0, MB_OK | MB_ERROR);
}
