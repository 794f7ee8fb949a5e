#include "dialogs/ZoneDialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/MessageHelpers.h"
#include "dialogs/Coordinates.h"
#include "dialogs/PlaceChoices.h"
#include "dialogs/ZoneDatabase.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"

namespace {

// One such dialog at a time: it is modal.
struct ZoneDialogState {
    ZoneDialogData* pData = nullptr;
    HINI hiniZones = NULLHANDLE;
    bool fOpen = false;  // past WM_INITDLG: a zone chosen now is the user's choice
    bool fUserChoseZone = false;
    PLACECHOICES places{};      // what "Find a place:" offers now
    bool fTakingPlace = false;  // the dialog itself fills the fields
    // The place taken (display code page) and the rule it gave.
    CHAR szPlaceName[sizeof ZoneDialogData::description] = "";
    CHAR szPlaceRule[CCH_ZONEITEM] = "";
};
ZoneDialogState dialog;

struct SpinLimits {
    ULONG id;
    LONG lLower, lUpper;
};
// The minutes go to 60, which OK carries into the degrees.
constexpr SpinLimits kSpinLimits[] = {
    {IDC_LATDEGREES, -90, 90},
    {IDC_LATMINUTES, 0, 60},
    {IDC_LONGDEGREES, -180, 180},
    {IDC_LONGMINUTES, 0, 60},
};

HWND Item(HWND hwnd, ULONG id)
{
    return WinWindowFromID(hwnd, id);
}

SHORT SelectedItem(HWND hwnd, ULONG id)
{
    return SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
}

// Degrees 0 with the marker show as "-0", so a place just west or south of
// zero keeps its side.
void ShowDegrees(HWND hwnd, ULONG id, SHORT sDegrees, UCHAR bNegativeZero)
{
    WinSendDlgItemMsg(hwnd, id, SPBM_SETCURRENTVALUE, MPFROMLONG(sDegrees), MPVOID);
    if (IsCoordNegative(sDegrees, bNegativeZero) && sDegrees == 0) WinSetDlgItemText(hwnd, id, "-0");
}

void ShowCoords(HWND hwnd, const WTDCOORDS& c)
{
    ShowDegrees(hwnd, IDC_LATDEGREES, c.sLatDegrees, c.bLatSouth);
    WinSendDlgItemMsg(hwnd, IDC_LATMINUTES, SPBM_SETCURRENTVALUE, MPFROMLONG(c.bLatMinutes), MPVOID);
    ShowDegrees(hwnd, IDC_LONGDEGREES, c.sLongDegrees, c.bLongWest);
    WinSendDlgItemMsg(hwnd, IDC_LONGMINUTES, SPBM_SETCURRENTVALUE, MPFROMLONG(c.bLongMinutes), MPVOID);
}

LONG SpinValue(HWND hwnd, ULONG id)
{
    LONG l = 0;
    WinSendDlgItemMsg(hwnd, id, SPBM_QUERYVALUE, MPFROMP(&l), MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE));
    return l;
}

// One axis from its two spin buttons. A field that holds a valid "-0" is
// the marker's, which the record keeps only while there are minutes.
COORDPART ReadCoordPart(HWND hwnd, ULONG idDegrees, ULONG idMinutes)
{
    CHAR szTyped[16] = "";
    const BOOL fValid = LONGFROMMR(WinSendDlgItemMsg(hwnd, idDegrees, SPBM_QUERYVALUE, MPFROMP(szTyped),
                                                     MPFROM2SHORT(sizeof szTyped, SPBQ_DONOTUPDATE)));
    const LONG lDegrees = SpinValue(hwnd, idDegrees);
    const char* p = szTyped;
    while (*p == ' ') ++p;
    const bool fNegative = lDegrees < 0 || (fValid && lDegrees == 0 && *p == '-');
    return MakeCoordPart(fNegative, static_cast<USHORT>(std::labs(lDegrees)),
                         static_cast<UCHAR>(SpinValue(hwnd, idMinutes)));
}

WTDCOORDS ReadCoords(HWND hwnd)
{
    const COORDPART lat = ReadCoordPart(hwnd, IDC_LATDEGREES, IDC_LATMINUTES);
    const COORDPART lon = ReadCoordPart(hwnd, IDC_LONGDEGREES, IDC_LONGMINUTES);
    WTDCOORDS c;
    std::memset(&c, 0, sizeof c);
    c.sLatDegrees = lat.sDegrees;
    c.bLatMinutes = lat.bMinutes;
    c.bLatSouth = lat.bNegativeZero;
    c.sLongDegrees = lon.sDegrees;
    c.bLongMinutes = lon.bMinutes;
    c.bLongWest = lon.bNegativeZero;
    // The spin limits keep it within what can be brought into range.
    NormaliseCoords(&c);
    return c;
}

void SelectItem(HWND hwnd, ULONG id, LONG index)
{
    WinSendDlgItemMsg(hwnd, id, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(TRUE));
}

// Whether the country lists the zone among its keys, with or without the
// "*" that a key may carry before the name.
bool CountryListsZone(PCSZ pszCountry, PCSZ pszZone)
{
    ULONG cb = 0;
    const std::string starred = std::string("*") + pszZone;
    return PrfQueryProfileSize(dialog.hiniZones, pszCountry, pszZone, &cb) ||
           PrfQueryProfileSize(dialog.hiniZones, pszCountry, starred.c_str(), &cb);
}

// Selects the zone list's entry of the zone; false when it lists none.
bool SelectZoneNamed(HWND hwnd, PCSZ pszZone)
{
    // Zone names are ASCII, so the list shows them as the rule writes them.
    const SHORT zone = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_ZONELIST, LM_SEARCHSTRING,
                                                     MPFROM2SHORT(LSS_CASESENSITIVE, LIT_FIRST), MPFROMP(pszZone)));
    if (zone < 0) return false;
    SelectItem(hwnd, IDC_ZONELIST, zone);
    return true;
}

// Selects the first entry of the country list whose code passes the test;
// false when none does.
template <class Test>
bool SelectFirstCountryWhere(HWND hwnd, Test test)
{
    const HWND hwndCountries = Item(hwnd, IDC_COUNTRYLIST);
    const LONG count = LONGFROMMR(WinSendMsg(hwndCountries, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < count; ++i) {
        PCSZ pszCountry = QueryZoneListHandle(hwndCountries, i);
        if (pszCountry && test(pszCountry)) {
            SelectItem(hwnd, IDC_COUNTRYLIST, i);
            return true;
        }
    }
    return false;
}

bool SelectCountryCoded(HWND hwnd, PCSZ pszCode)
{
    return SelectFirstCountryWhere(hwnd, [pszCode](PCSZ pszCountry) { return std::strcmp(pszCountry, pszCode) == 0; });
}

// A clock whose rule is a zone of the database (Asia/Tokyo, or :Asia/Tokyo
// as POSIX writes it) opens on that zone and the first listed country that
// has it; false for any other rule.
bool SelectClocksZone(HWND hwnd, PCSZ pszRule)
{
    PCSZ pszZone = pszRule[0] == ':' ? pszRule + 1 : pszRule;
    // Keys beginning with "." are country data, never zones.
    if (!pszZone[0] || pszZone[0] == '.') return false;
    if (!SelectFirstCountryWhere(hwnd, [pszZone](PCSZ pszCountry) { return CountryListsZone(pszCountry, pszZone); }))
        return false;
    SelectZoneNamed(hwnd, pszZone);
    return true;
}

// Lists the countries and opens on the clock's zone or, for other rules, on
// the first country that the description begins with; false when it opens
// on no zone of the clock's. Without a database the user still types a rule
// and sets the coordinates by hand.
bool FillCountryList(HWND hwnd, const ZoneDialogData& data)
{
    CHAR szFile[CCH_ZONEDBFILE] = "";
    dialog.hiniZones = OpenZoneDatabase(data.hab, szFile, sizeof szFile);
    if (!dialog.hiniZones ||
        !ListCountries(dialog.hiniZones, Item(hwnd, IDC_COUNTRYLIST), data.uconvUtf8, data.uconvDisplay)) {
        ShowZoneDatabaseError(hwnd, szFile);
        return false;
    }
    if (SelectClocksZone(hwnd, data.zoneRule)) return true;
    const SHORT sCountry = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_COUNTRYLIST, LM_SEARCHSTRING,
                                                          MPFROM2SHORT(LSS_PREFIX | LSS_CASESENSITIVE, LIT_FIRST),
                                                          MPFROMP(data.description)));
    if (sCountry >= 0) SelectItem(hwnd, IDC_COUNTRYLIST, sCountry);
    return false;
}

// 0°0', 0°0' is what a clock has when no place was ever given.
bool HasCoords(const WTDCOORDS& c)
{
    return c.sLatDegrees || c.bLatMinutes || c.sLongDegrees || c.bLongMinutes;
}

MRESULT OnInitDlg(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    dialog = ZoneDialogState{};
    dialog.pData = static_cast<ZoneDialogData*>(PVOIDFROMMP(mp2));
    for (const SpinLimits& s : kSpinLimits)
        WinSendDlgItemMsg(hwnd, s.id, SPBM_SETLIMITS, MPFROMLONG(s.lUpper), MPFROMLONG(s.lLower));
    WinSendDlgItemMsg(hwnd, IDC_ZONETZ, EM_SETTEXTLIMIT, MPFROMSHORT(WTD_TZ_MAX), MPVOID);
    // Only a degree sign stands before the minutes, which the eye takes
    // from the line's label.
    NameForScreenReader(hwnd, IDC_LATMINUTES, IDS_ACC_LATMINUTES, "Latitude minutes");
    NameForScreenReader(hwnd, IDC_LONGMINUTES, IDS_ACC_LONGMINUTES, "Longitude minutes");
    if (dialog.pData) {
        const bool fClocksZone = FillCountryList(hwnd, *dialog.pData);
        // Set last: the clock's own rule and place win over the preselected
        // zone's; a clock of a listed zone without a place of its own gets
        // the zone's.
        WinSetDlgItemText(hwnd, IDC_ZONETZ, dialog.pData->zoneRule);
        if (!fClocksZone || HasCoords(dialog.pData->coords)) ShowCoords(hwnd, dialog.pData->coords);
    }
    dialog.fOpen = true;
    // The place names load while the dialog opens, not at the first letter.
    GeoPreparePlaces();
    CentreWindow(hwnd);
    return WinDefDlgProc(hwnd, WM_INITDLG, mp1, mp2);
}

// A country without zones (Bouvet Island) has no rule or place to show, and
// what the country before it gave must not pass for its own.
void ShowNoZone(HWND hwnd)
{
    WinSetDlgItemText(hwnd, IDC_ZONETZ, "");
    ShowCoords(hwnd, WTDCOORDS{});
}

void OnCountryChosen(HWND hwnd)
{
    EmptyZoneList(Item(hwnd, IDC_ZONELIST));
    if (!dialog.pData) return;
    PCSZ pszCountry = QueryZoneListHandle(Item(hwnd, IDC_COUNTRYLIST), SelectedItem(hwnd, IDC_COUNTRYLIST));
    if (!pszCountry) return;
    ListZones(dialog.hiniZones, pszCountry, Item(hwnd, IDC_ZONELIST), dialog.pData->uconvUtf8,
              dialog.pData->uconvDisplay);
    if (LONGFROMMR(WinSendDlgItemMsg(hwnd, IDC_ZONELIST, LM_QUERYITEMCOUNT, MPVOID, MPVOID)) == 0) ShowNoZone(hwnd);
}

void OnZoneChosen(HWND hwnd)
{
    PCSZ pszItem = QueryZoneListHandle(Item(hwnd, IDC_ZONELIST), SelectedItem(hwnd, IDC_ZONELIST));
    if (!pszItem) return;
    CHAR szRule[CCH_ZONEITEM];
    WTDCOORDS c;
    ReadZoneItem(pszItem, szRule, &c);
    ShowCoords(hwnd, c);
    WinSetDlgItemText(hwnd, IDC_ZONETZ, szRule);
    if (dialog.fOpen && !dialog.fTakingPlace) {
        dialog.fUserChoseZone = true;
        dialog.szPlaceName[0] = '\0';
    }
}

// The places the user's typing names, under the field; not a text the
// dialog sets itself.
void OnPlaceTyped(HWND hwnd)
{
    const HWND hwndField = Item(hwnd, IDC_FINDPLACE);
    if (!dialog.pData || dialog.fTakingPlace || WinQueryFocus(HWND_DESKTOP) != hwndField) return;
    OfferPlaceChoices(hwndField, dialog.pData->hab, dialog.pData->uconvDisplay, &dialog.places);
}

// A place taken from the list: its country and zone in the two lists (the
// zone as the rule even where the list lacks it) and its own coordinates,
// so that OK does the rest.
void OnPlaceTaken(HWND hwnd, ULONG ulLine)
{
    const GEOPLACE* place = ChosenPlace(&dialog.places, ulLine);
    if (!place || !dialog.pData) return;
    dialog.fTakingPlace = true;
    // The zone's own entry gives the rule, also when it was selected already.
    if (SelectCountryCoded(hwnd, place->szCountryCode) && SelectZoneNamed(hwnd, place->szZone))
        OnZoneChosen(hwnd);
    else
        WinSetDlgItemText(hwnd, IDC_ZONETZ, place->szZone);
    WTDCOORDS c;
    CoordsFromDegrees(place->dLatitude, place->dLongitude, &c);
    ShowCoords(hwnd, c);
    PlaceNameForDisplay(dialog.pData->uconvDisplay, place, dialog.szPlaceName, sizeof dialog.szPlaceName);
    WinSetDlgItemText(hwnd, IDC_FINDPLACE, dialog.szPlaceName);
    WinQueryDlgItemText(hwnd, IDC_ZONETZ, sizeof dialog.szPlaceRule, dialog.szPlaceRule);
    dialog.fTakingPlace = false;
}

MRESULT OnControl(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
    if (code == CBN_EFCHANGE && id == IDC_COUNTRYLIST) OnCountryChosen(hwnd);
    else if (code == CBN_EFCHANGE && id == IDC_ZONELIST) OnZoneChosen(hwnd);
    else if (code == EN_CHANGE && id == IDC_FINDPLACE) OnPlaceTyped(hwnd);
    else if (code == EN_CHOICE && id == IDC_FINDPLACE) OnPlaceTaken(hwnd, LONGFROMMP(mp2));
    return WinDefDlgProc(hwnd, WM_CONTROL, mp1, mp2);
}

// What a clock of the zone is called: the last part of its name, with
// spaces for the underscores ("America/Argentina/Buenos_Aires" gives
// "Buenos Aires").
void CityOfZone(PCSZ pszZone, PSZ pszCity, ULONG cbCity)
{
    PCSZ pszLast = std::strrchr(pszZone, '/');
    std::snprintf(pszCity, cbCity, "%s", pszLast ? pszLast + 1 : pszZone);
    for (PSZ p = pszCity; *p; ++p)
        if (*p == '_') *p = ' ';
}

// A place taken, or a zone the user chose, and kept as the rule names a
// clock that had no name of its own, so that two clocks are not both
// "(Local Time)".
void NameClockAfterChoice(HWND hwnd, ZoneDialogData* pData)
{
    if (pData->description[0] && !IsDefaultDescription(pData->hab, pData->description)) return;
    if (dialog.szPlaceName[0] && std::strcmp(dialog.szPlaceRule, pData->zoneRule) == 0) {
        std::snprintf(pData->description, sizeof pData->description, "%s", dialog.szPlaceName);
        return;
    }
    if (!dialog.fUserChoseZone) return;
    const SHORT sZone = SelectedItem(hwnd, IDC_ZONELIST);
    PCSZ pszItem = QueryZoneListHandle(Item(hwnd, IDC_ZONELIST), sZone);
    if (!pszItem) return;
    CHAR szRule[CCH_ZONEITEM], szZone[CCH_ZONEITEM];
    WTDCOORDS c;
    ReadZoneItem(pszItem, szRule, &c);
    if (std::strcmp(szRule, pData->zoneRule) != 0) return;
    WinSendDlgItemMsg(hwnd, IDC_ZONELIST, LM_QUERYITEMTEXT, MPFROM2SHORT(sZone, sizeof szZone), MPFROMP(szZone));
    CityOfZone(szZone, pData->description, sizeof pData->description);
}

MRESULT OnCommand(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp1) == DID_OK && dialog.pData) {
        WinQueryDlgItemText(hwnd, IDC_ZONETZ, sizeof dialog.pData->zoneRule, dialog.pData->zoneRule);
        dialog.pData->coords = ReadCoords(hwnd);
        NameClockAfterChoice(hwnd, dialog.pData);
    }
    return WinDefDlgProc(hwnd, WM_COMMAND, mp1, mp2);
}

MRESULT OnDestroy(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    if (dialog.hiniZones) PrfCloseProfile(dialog.hiniZones);
    EmptyZoneList(Item(hwnd, IDC_COUNTRYLIST));
    EmptyZoneList(Item(hwnd, IDC_ZONELIST));
    dialog = ZoneDialogState{};
    return WinDefDlgProc(hwnd, WM_DESTROY, mp1, mp2);
}

}  // namespace

void ChooseTimeZone(HWND hwndPage, ClockPropsCopy* pCopy)
{
    ZoneDialogData data;
    std::memset(&data, 0, sizeof data);
    data.hab = pCopy->hab;
    data.hmq = pCopy->hmq;
    data.uconvDisplay = pCopy->uconv;
    data.coords = pCopy->record.coords;
    // Without it the names show as stored.
    if (UniCreateUconvObject(u"IBM-1208@map=display,path=no", &data.uconvUtf8) != ULS_SUCCESS)
        data.uconvUtf8 = nullptr;
    WinQueryDlgItemText(hwndPage, IDC_DESCRIPTION, sizeof data.description, data.description);
    WinQueryDlgItemText(hwndPage, IDC_ZONERULE, sizeof data.zoneRule, data.zoneRule);
    CHAR szDescription[sizeof data.description];
    std::memcpy(szDescription, data.description, sizeof szDescription);
    WinDlgBox(HWND_DESKTOP, hwndPage, ZoneDialogProc, NULLHANDLE, IDD_ZONEDIALOG, &data);
    // After Cancel these are the values the dialog started with.
    WinSetDlgItemText(hwndPage, IDC_ZONERULE, data.zoneRule);
    // Only a new name: the field may hold more than the block carries.
    if (std::strcmp(szDescription, data.description) != 0)
        WinSetDlgItemText(hwndPage, IDC_DESCRIPTION, data.description);
    pCopy->record.coords = data.coords;
    CHAR szCoords[CCH_COORDTEXT];
    FormatCoordinates(&data.coords, szCoords);
    WinSetDlgItemText(hwndPage, IDC_COORDTEXT, szCoords);
    if (data.uconvUtf8) UniFreeUconvObject(data.uconvUtf8);
}

MRESULT EXPENTRY ZoneDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: return OnInitDlg(hwnd, mp1, mp2);
    case WM_CONTROL: return OnControl(hwnd, mp1, mp2);
    case WM_COMMAND: return OnCommand(hwnd, mp1, mp2);
    case WM_DESTROY: return OnDestroy(hwnd, mp1, mp2);
    default:         return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
