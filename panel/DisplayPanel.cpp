#include "panel/DisplayPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "panel/CompactPainter.h"
#include "panel/LargePainter.h"
#include "panel/PaintHelpers.h"
#include "panel/PanelEntry.h"
#include "panel/PanelPainter.h"
#include "panel/PanelSpeech.h"
#include "panel/PanelToolTip.h"
#include "panel/SteadyDigits.h"
#include "panel/TimeMarks.h"
#include "platform/win/pmext.h"
#include "record/PanelInstance.h"
#include "record/PanelZone.h"
#include "timefmt/DayMarker.h"
#include "timefmt/MoonPhase.h"
#include "timefmt/NationalSettings.h"
#include "timefmt/SunTimes.h"
#include "timefmt/TextFormat.h"

namespace {

const char16_t displayConversion[] = u"@map=display,path=no,subuni=\\x003F";

WTDPANELINST* Instance(HWND hwnd)
{
    return static_cast<WTDPANELINST*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

void InvalidateAll(HWND hwnd)
{
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Tells the owner that what the panel shows, and so when it next changes,
// may have changed.
void NotifyChanged(HWND hwnd)
{
    WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CONTROL,
               MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), WTDN_CHANGED), MPFROMHWND(hwnd));
}

// What the panel's own fitting gave may no longer be so; the owner asks
// again when it hears of a change (WTDN_CHANGED or WTDN_SHAPES).
void ForgetFit(WTDPANELINST* p)
{
    p->fFitKnown = FALSE;
}

// A change that WTDN_CHANGED does not tell of.
void ShapesChanged(HWND hwnd, WTDPANELINST* p)
{
    ForgetFit(p);
    WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CONTROL,
               MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), WTDN_SHAPES), MPFROMHWND(hwnd));
}

// Whether the time or the date text changes with the second: the texts of
// two instants one second apart differ. Decided once per change of the
// formats, so that the shell's timer may sleep a minute when no clock does.
void NoteSecondsShown(WTDPANELINST* p)
{
    p->flState &= ~WTDS_SECONDS;
    if (!p->locale) return;
    const time_t sample = 981173110;  // 2001-02-03 04:05:10 UTC
    struct tm first, second;
    const time_t next = sample + 1;
    gmtime_r(&sample, &first);
    gmtime_r(&next, &second);
    // A copy with its own texts, so that the panel's stay as they are.
    WTDPANELINST scratch = *p;
    UniChar uni[64] = {};
    CHAR sz[64] = {};
    FormatTimeText(&scratch, &first, uni, sz);
    BOOL fChanges = FormatTimeText(&scratch, &second, uni, sz);
    FormatDateText(&scratch, &first);
    fChanges |= FormatDateText(&scratch, &second);
    if (fChanges) p->flState |= WTDS_SECONDS;
}

// What follows from the time and date formats, decided again whenever the
// format, the locale, the flags or the zone change.
void NoteFormats(WTDPANELINST* p)
{
    NoteSecondsShown(p);
    NoteTimeShapes(p);
}

// Replaces the description in both forms; the 8-bit form is empty when the
// text does not convert.
void SetDescription(WTDPANELINST* p, const UniChar* puni)
{
    UniStrncpy(p->uniDesc, puni, WTD_DESC_MAX);
    p->uniDesc[WTD_DESC_MAX] = 0;
    if (UniStrFromUcs(p->uconv, p->szDesc, p->uniDesc, sizeof p->szDesc) != ULS_SUCCESS) p->szDesc[0] = '\0';
}

void SetZoneRule(WTDPANELINST* p, PCSZ pszTZ)
{
    std::strncpy(p->szTZ, pszTZ, WTD_TZ_MAX);
    p->szTZ[WTD_TZ_MAX] = '\0';
    ParsePanelZone(p);
}

LocaleObject CreateLocale(PCSZ pszName)
{
    LocaleObject locale = nullptr;
    if (UniCreateLocaleObject(UNI_MBS_STRING_POINTER, pszName, &locale) != ULS_SUCCESS) return nullptr;
    return locale;
}

// The named locale, else the user's default; null only when neither loads.
LocaleObject CreateLocaleOrDefault(PCSZ pszName)
{
    LocaleObject locale = (pszName && *pszName) ? CreateLocale(pszName) : nullptr;
    return locale ? locale : CreateLocale("");
}

void FreeInstance(HWND hwnd, WTDPANELINST* p)
{
    if (!p) return;
    if (p->locale) UniFreeLocaleObject(p->locale);
    if (p->uconv) UniFreeUconvObject(p->uconv);
    FreePanelZone(p);
    std::free(p);
    WinSetWindowPtr(hwnd, QWL_USER, nullptr);
}

void CopyRecord(WTDPANELINST* p, const WTDPANELDATA* pData)
{
    p->flFlags = pData->flFlags;
    p->bDescWidth = pData->bDescWidth;
    p->coords = pData->coords;
    CHAR szTZ[64];
    std::memcpy(szTZ, pData->szTZ, sizeof szTZ);
    szTZ[WTD_TZ_MAX] = '\0';
    SetZoneRule(p, szTZ);
    SetDescription(p, pData->uniDesc);
    UniStrncpy(p->uniTimeFormat, pData->uniTimeFormat, WTD_FORMAT_MAX);
    p->uniTimeFormat[WTD_FORMAT_MAX] = 0;
    UniStrncpy(p->uniDateFormat, pData->uniDateFormat, WTD_FORMAT_MAX);
    p->uniDateFormat[WTD_FORMAT_MAX] = 0;
}

// A panel created without a record takes its window text as description.
void DescriptionFromWindowText(WTDPANELINST* p, const CREATESTRUCT* pcs)
{
    const char* text = (pcs && pcs->pszText) ? pcs->pszText : "";
    std::strncpy(p->szDesc, text, sizeof p->szDesc - 1);
    p->szDesc[sizeof p->szDesc - 1] = '\0';
    if (UniStrToUcs(p->uconv, p->uniDesc, p->szDesc, WTD_DESC_MAX + 1) != ULS_SUCCESS) p->uniDesc[0] = 0;
}

MRESULT OnCreate(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    auto* p = static_cast<WTDPANELINST*>(std::calloc(1, sizeof(WTDPANELINST)));
    if (!p) return MRFROMLONG(TRUE);
    WinSetWindowPtr(hwnd, QWL_USER, p);
    if (UniCreateUconvObject(displayConversion, &p->uconv) != ULS_SUCCESS) {
        FreeInstance(hwnd, p);
        return MRFROMLONG(TRUE);
    }
    const auto* pData = static_cast<const WTDPANELDATA*>(PVOIDFROMMP(mp1));
    if (pData) CopyRecord(p, pData);
    else SetZoneRule(p, "");
    p->locale = CreateLocaleOrDefault(pData ? pData->szLocale : nullptr);
    // Only a panel created without a record takes its window text: a record
    // with an empty format still holds the clock's own description.
    if (!pData) DescriptionFromWindowText(p, static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
    if (!p->locale) {
        FreeInstance(hwnd, p);
        return MRFROMLONG(TRUE);
    }
    RefreshFormats(p);
    NoteFormats(p);
    return MRFROMLONG(FALSE);
}

// The day or night glyph stands in the value area of a compact panel and in
// the time band of a large one.
void RefreshSunTimes(HWND hwnd, WTDPANELINST* p)
{
    if (!UpdateSunTimes(p)) return;
    const BOOL fCompact = (p->flFlags & WTDF_COMPACT) != 0;
    WinInvalidateRect(hwnd, fCompact ? &p->rclAlt : &p->rclTime, FALSE);
    // The sun times shown in the date band have new texts too.
    if (!fCompact && (p->flState & WTDS_SUNTIMES)) WinInvalidateRect(hwnd, &p->rclAlt, FALSE);
}

// Only the digits that changed, when the time keeps its place: a whole time
// area each second is most of what the display server is sent.
void InvalidateTime(HWND hwnd, WTDPANELINST* p)
{
    RECTL rcl;
    if (!QueryTimeChangeBox(&p->timeMarks, {p->uniTime, p->szTime}, &rcl)) rcl = p->rclTime;
    if (rcl.xRight > rcl.xLeft && rcl.yTop > rcl.yBottom) WinInvalidateRect(hwnd, &rcl, FALSE);
}

// The time, date and day marker for the local time, each repainting its
// area when it changed; TRUE when the date changed, whose sun times then
// follow.
BOOL UpdateTexts(HWND hwnd, WTDPANELINST* p, const struct tm& local)
{
    if (FormatTimeText(p, &local, p->uniTime, p->szTime)) InvalidateTime(hwnd, p);
    const BOOL fNewDate = FormatDateText(p, &local);
    if (fNewDate) {
        WinInvalidateRect(hwnd, &p->rclAlt, FALSE);
        RefreshSunTimes(hwnd, p);
    }
    // Also when only the local date moved on: midnight here, not there.
    if (UpdateDayMarker(p, local)) WinInvalidateRect(hwnd, &p->rclAlt, FALSE);
    return fNewDate;
}

// After a change of settings every text and the day or night follow from
// the new ones at once, for the instant shown, in the same repaint: a panel
// never shows the new zone's sun beside the old zone's time.
void RefreshTexts(HWND hwnd, WTDPANELINST* p)
{
    struct tm local;
    if (p->dLastTime != 0 && p->locale && PanelLocalTime(p, p->dLastTime, &local) && UpdateTexts(hwnd, p, local))
        return;
    RefreshSunTimes(hwnd, p);
}

// A screen reader hears the clock once a minute, whatever the seconds do;
// the layer holds back what comes sooner.
void TellListenerOfMinute(HWND hwnd, WTDPANELINST* p, ULONG t)
{
    const ULONG minute = t / 60;
    if (minute == p->ulToldMinute) return;
    p->ulToldMinute = minute;
    WinAccessibleTextChanged(hwnd);
}

MRESULT OnTick(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM)
{
    const ULONG t = LONGFROMMP(mp1);
    if (t == 0 || static_cast<double>(t) == p->dLastTime) return 0;
    const BOOL fWasDay = IsDaytime(p);
    p->dLastTime = t;
    struct tm local;
    if (!p->locale || !PanelLocalTime(p, t, &local)) return 0;
    const BOOL fNewDate = UpdateTexts(hwnd, p, local);
    // Once a day the new date may take another size.
    if (fNewDate) ForgetFit(p);
    // The sun or moon lies outside the areas a tick repaints; at sunrise and
    // sunset it has to change all the same, and the moon when its phase moved on.
    if ((p->flFlags & WTDF_COORDS) && IsDaytime(p) != fWasDay) InvalidateAll(hwnd);
    if (UpdateMoonPhase(p) && !IsDaytime(p)) WinInvalidateRect(hwnd, &p->rclSymbol, FALSE);
    TellListenerOfMinute(hwnd, p, t);
    return MRFROMLONG(fNewDate);
}

// The first whole second after t at which the sun or moon changes: day
// begins after the sunrise and ends at the sunset (IsDaytime). 0 for none.
ULONG SunChangeAfter(const WTDPANELINST* p, ULONG t)
{
    if (!(p->flFlags & WTDF_COORDS) || (p->dSunrise == 0 && p->dSunset == 0)) return 0;
    ULONG next = 0;
    for (double at : {std::floor(p->dSunrise) + 1, std::ceil(p->dSunset)})
        if (at > t && at < 4294967296.0 && (!next || at < next)) next = static_cast<ULONG>(at);
    return next;
}

// The earliest time after t at which a text or the sun or moon changes: the
// next second with seconds shown, else the next minute of the clock's zone,
// or a sunrise or sunset before it.
MRESULT OnQueryNextChange(HWND, WTDPANELINST* p, MPARAM mp1, MPARAM)
{
    const ULONG t = LONGFROMMP(mp1);
    if (p->flState & WTDS_SECONDS) return MRFROMLONG(t + 1);
    struct tm local;
    ULONG next = t + 60;
    if (p->locale && PanelLocalTime(p, t, &local)) next = t + 60 - static_cast<ULONG>(std::clamp(local.tm_sec, 0, 59));
    if (ULONG sun = SunChangeAfter(p, t); sun && sun < next) next = sun;
    return MRFROMLONG(next);
}

// The shown instant stays; only what it is compared with changes.
MRESULT OnSetHome(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    ParsePanelHomeZone(p, static_cast<PCSZ>(PVOIDFROMMP(mp1)));
    p->fDayMark = LONGFROMMP(mp2) != 0;
    // Whether the dates keep room for a marker.
    ShapesChanged(hwnd, p);
    struct tm local;
    if (p->dLastTime != 0 && PanelLocalTime(p, p->dLastTime, &local) && UpdateDayMarker(p, local))
        WinInvalidateRect(hwnd, &p->rclAlt, FALSE);
    return 0;
}

MRESULT OnSetZone(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    const auto pszTZ = static_cast<PCSZ>(PVOIDFROMMP(mp1));
    const auto* puniDesc = static_cast<const UniChar*>(PVOIDFROMMP(mp2));
    if (pszTZ) {
        SetZoneRule(p, pszTZ);
        NoteTimeShapes(p);
        RefreshTexts(hwnd, p);
    }
    if (puniDesc) SetDescription(p, puniDesc);
    InvalidateAll(hwnd);
    NotifyChanged(hwnd);
    ForgetFit(p);
    return 0;
}

// A name that cannot be loaded falls back to the user's default locale, as
// at creation, so that the clock keeps running.
MRESULT OnSetLocale(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM)
{
    const auto pszName = static_cast<PCSZ>(PVOIDFROMMP(mp1));
    if (!pszName) return 0;
    if (p->locale) UniFreeLocaleObject(p->locale);
    p->locale = CreateLocaleOrDefault(pszName);
    RefreshFormats(p);
    NoteFormats(p);
    RefreshTexts(hwnd, p);
    NotifyChanged(hwnd);
    ForgetFit(p);
    return 0;
}

void StoreCoordPart(ULONG packed, SHORT* psDegrees, UCHAR* pbMinutes)
{
    *psDegrees = static_cast<SHORT>(packed & 0xFFFF);
    *pbMinutes = static_cast<UCHAR>((packed >> 16) & 0xFF);
}

// Bits 24-31 carry the record's marker of a coordinate between 0 and -1
// degree; senders that know no marker leave them 0.
UCHAR CoordMarker(ULONG packed)
{
    return static_cast<UCHAR>(packed >> 24) == 1 ? 1 : 0;
}

MRESULT OnSetCoords(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    // The sun changes at other times now, from the next date on.
    NotifyChanged(hwnd);
    ForgetFit(p);
    const ULONG latitude = LONGFROMMP(mp1);
    const ULONG longitude = LONGFROMMP(mp2);
    if (latitude == WTD_NOCOORDS) {
        p->coords.sLatDegrees = p->coords.sLongDegrees = 0;
        p->coords.bLatMinutes = p->coords.bLongMinutes = 0;
        p->coords.bLatSouth = p->coords.bLongWest = 0;
        p->flFlags &= ~WTDF_COORDS;
        return 0;
    }
    StoreCoordPart(latitude, &p->coords.sLatDegrees, &p->coords.bLatMinutes);
    StoreCoordPart(longitude, &p->coords.sLongDegrees, &p->coords.bLongMinutes);
    // A marker means something only beside degrees 0.
    p->coords.bLatSouth = p->coords.sLatDegrees == 0 ? CoordMarker(latitude) : 0;
    p->coords.bLongWest = p->coords.sLongDegrees == 0 ? CoordMarker(longitude) : 0;
    p->flFlags |= WTDF_COORDS;
    return 0;
}

MRESULT OnSetFlags(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM)
{
    // The layout sends the flags on every resize, mostly unchanged.
    const BOOL fChanged = p->flFlags != static_cast<ULONG>(LONGFROMMP(mp1));
    p->flFlags = LONGFROMMP(mp1);
    RefreshFormats(p);
    NoteFormats(p);
    RefreshTexts(hwnd, p);
    InvalidateAll(hwnd);
    NotifyChanged(hwnd);
    if (fChanged) ForgetFit(p);
    return 0;
}

void CopyFormat(UniChar* pDest, const UniChar* pSrc)
{
    UniStrncpy(pDest, pSrc, WTD_FORMAT_MAX);
    pDest[WTD_FORMAT_MAX] = 0;
}

MRESULT OnSetFormats(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    const auto* puniTime = static_cast<const UniChar*>(PVOIDFROMMP(mp1));
    const auto* puniDate = static_cast<const UniChar*>(PVOIDFROMMP(mp2));
    if (puniTime && (p->flFlags & WTDF_TIME_CUSTOM)) CopyFormat(p->uniTimeFormat, puniTime);
    if (puniDate && (p->flFlags & WTDF_DATE_CUSTOM)) CopyFormat(p->uniDateFormat, puniDate);
    NoteFormats(p);
    RefreshTexts(hwnd, p);
    NotifyChanged(hwnd);
    ForgetFit(p);
    return 0;
}

// Answers FALSE, not the default, also for a panel whose creation failed.
MRESULT OnQueryRecord(HWND hwnd, MPARAM mp1, MPARAM)
{
    const WTDPANELINST* p = Instance(hwnd);
    auto* pData = static_cast<WTDPANELDATA*>(PVOIDFROMMP(mp1));
    if (!pData || !p) return MRFROMLONG(FALSE);
    pData->flFlags = p->flFlags;
    pData->coords = p->coords;
    pData->bDescWidth = p->bDescWidth;
    // The panel's rule is terminated and zero-padded like the record's field.
    static_assert(sizeof pData->szTZ == sizeof p->szTZ);
    std::memcpy(pData->szTZ, p->szTZ, sizeof pData->szTZ);
    UniStrncpy(pData->uniDesc, p->uniDesc, WTD_DESC_MAX);
    UniStrncpy(pData->uniTimeFormat, p->uniTimeFormat, WTD_FORMAT_MAX);
    UniStrncpy(pData->uniDateFormat, p->uniDateFormat, WTD_FORMAT_MAX);
    void* pName = nullptr;
    if (p->locale && UniQueryLocaleObject(p->locale, UNI_LC_TIME, UNI_MBS_STRING_POINTER, &pName) == ULS_SUCCESS) {
        // At most 31 bytes, so the field keeps its terminator.
        std::strncpy(pData->szLocale, static_cast<const char*>(pName), WTD_LOCALE_MAX);
        pData->szLocale[WTD_LOCALE_MAX] = '\0';
        UniFreeMem(pName);
    }
    return MRFROMLONG(TRUE);
}

// The marker is ASCII but for its minus sign: signs, digits, "d", ":" and
// spaces. The 8-bit fonts have no minus sign; a hyphen stands for it.
void SetTravelMarker(WTDPANELINST* p, const UniChar* puni)
{
    constexpr UniChar kMinusSign = 0x2212;
    const size_t cMax = sizeof p->szTravel - 1;
    size_t i = 0;
    for (; puni && puni[i] && i < cMax; ++i) {
        p->uniTravel[i] = puni[i];
        p->szTravel[i] = puni[i] < 0x80 ? static_cast<CHAR>(puni[i]) : puni[i] == kMinusSign ? '-' : '?';
    }
    p->uniTravel[i] = 0;
    p->szTravel[i] = '\0';
}

MRESULT OnSetTravel(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    p->lTravelOffset = LONGFROMMP(mp1);
    if (p->lTravelOffset) p->flState |= WTDS_TRAVEL;
    else p->flState &= ~WTDS_TRAVEL;
    SetTravelMarker(p, static_cast<const UniChar*>(PVOIDFROMMP(mp2)));
    InvalidateAll(hwnd);
    return 0;
}

MRESULT OnSetPointers(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    const HPOINTER hptrDay = LONGFROMMP(mp1);
    const HPOINTER hptrNight = LONGFROMMP(mp2);
    if (hptrDay) p->hptrDay = hptrDay;
    if (hptrNight) p->hptrNight = hptrNight;
    WinInvalidateRect(hwnd, &p->rclAlt, FALSE);
    return 0;
}

POINTL PointFrom(MPARAM mp)
{
    return POINTL{SHORT1FROMMP(mp), SHORT2FROMMP(mp)};
}

MRESULT OnButton1Click(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM)
{
    // The entry stands over the time; the click that ends the double click
    // which opened it leaves the value as it is.
    if (p->hwndEntry) return MRFROMLONG(TRUE);
    POINTL ptl = PointFrom(mp1);
    if (!WinPtInRect(WinQueryAnchorBlock(hwnd), &p->rclAlt, &ptl)) return MRFROMLONG(TRUE);
    if (p->flFlags & WTDF_COMPACT) p->flState = (p->flState ^ WTDS_SHOWDATE) | WTDS_VALUECLICKED;
    else if (p->flState & WTDS_SUNTIMES) p->flState &= ~WTDS_SUNTIMES;
    else if (p->flFlags & WTDF_COORDS) p->flState |= WTDS_SUNTIMES;
    WinInvalidateRect(hwnd, &p->rclAlt, FALSE);
    return MRFROMLONG(TRUE);
}

// A press starts a click or a drag: what the last click switched is past.
MRESULT OnButton1Down(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    p->flState &= ~WTDS_VALUECLICKED;
    return WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
}

// A double click on the time opens the entry for a time of that clock. In
// a compact panel the double click's first click switched the value
// between time and date: that is undone, so the value is the one clicked.
MRESULT OnButton1DblClk(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM)
{
    POINTL ptl = PointFrom(mp1);
    if (!WinPtInRect(WinQueryAnchorBlock(hwnd), &p->rclTime, &ptl)) return MRFROMLONG(TRUE);
    if ((p->flFlags & WTDF_COMPACT) && (p->flState & WTDS_VALUECLICKED)) {
        p->flState = (p->flState ^ WTDS_SHOWDATE) & ~WTDS_VALUECLICKED;
        WinInvalidateRect(hwnd, &p->rclAlt, FALSE);
    }
    const BOOL fDateShown = (p->flFlags & WTDF_COMPACT) && (p->flState & WTDS_SHOWDATE);
    if (!fDateShown) OpenTimeEntry(hwnd, p);
    return MRFROMLONG(TRUE);
}

MRESULT OnShowFocus(HWND hwnd, WTDPANELINST* p, MPARAM, MPARAM)
{
    if (!(p->flState & WTDS_FOCUS)) return 0;
    p->flState |= WTDS_KEYFOCUS;
    InvalidateAll(hwnd);
    return 0;
}

// Enter or F2 opens the entry a double click opens, for the keyboard.
MRESULT OpenEntryByKey(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    const USHORT fs = SHORT1FROMMP(mp1);
    if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY) || (fs & (KC_CTRL | KC_ALT | KC_SHIFT))) return MRFROMLONG(FALSE);
    const USHORT vk = SHORT2FROMMP(mp2);
    if (vk != VK_NEWLINE && vk != VK_ENTER && vk != VK_F2) return MRFROMLONG(FALSE);
    OpenTimeEntry(hwnd, p);
    return MRFROMLONG(TRUE);
}

// While the entry is open the keys it leaves are its own: Enter takes the
// time, Escape closes it, and nothing reaches the clocks. Else they go on.
MRESULT OnChar(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    if (!p->hwndEntry) return OpenEntryByKey(hwnd, p, mp1, mp2);
    const USHORT fs = SHORT1FROMMP(mp1);
    if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY)) return MRFROMLONG(TRUE);
    switch (SHORT2FROMMP(mp2)) {
    case VK_NEWLINE:
    case VK_ENTER:
        AcceptTimeEntry(hwnd, p);
        break;
    case VK_ESC:
        CloseTimeEntry(hwnd, p);
        break;
    }
    // Back from the entry by a key, the clock shows the keyboard's frame.
    if (WinQueryFocus(HWND_DESKTOP) == hwnd) OnShowFocus(hwnd, p, MPVOID, MPVOID);
    return MRFROMLONG(TRUE);
}

// The entry closes when the user turns elsewhere; not at once, as it is
// still telling of its focus. Typing in it takes back the mark of a
// refused time.
MRESULT OnControl(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM)
{
    if (SHORT1FROMMP(mp1) != WTD_ENTRY_ID) return 0;
    if (SHORT2FROMMP(mp1) == EN_KILLFOCUS) WinPostMsg(hwnd, WTDM_ENDENTRY, MPVOID, MPVOID);
    if (SHORT2FROMMP(mp1) == EN_CHANGE) ClearTimeEntryMark(p);
    return 0;
}

MRESULT OnEndEntry(HWND hwnd, WTDPANELINST* p, MPARAM, MPARAM)
{
    // The focus may have come back meanwhile.
    if (p->hwndEntry && WinQueryFocus(HWND_DESKTOP) != p->hwndEntry) CloseTimeEntry(hwnd, p);
    return 0;
}

// The drag and the menu work anywhere on a panel: the owner hit-tests the
// point in its own coordinates.
void ForwardToOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HWND hwndOwner = WinQueryWindow(hwnd, QW_OWNER);
    POINTL ptl = PointFrom(mp1);
    WinMapWindowPoints(hwnd, hwndOwner, &ptl, 1);
    WinPostMsg(hwndOwner, msg, MPFROM2SHORT(ptl.x, ptl.y), mp2);
}

// Each border line takes its row or column off the rectangle for the next.
void DrawBorderLines(HPS hps, ULONG fl, RECTL rcl)
{
    if (fl & WTDF_LINELEFT) {
        DrawPanelLine(hps, 0, 0, 0, rcl.yTop - 1);
        rcl.xLeft += 1;
    }
    if (fl & WTDF_LINERIGHT) {
        DrawPanelLine(hps, rcl.xRight - 1, 0, rcl.xRight - 1, rcl.yTop - 1);
        rcl.xRight -= 1;
    }
    if (fl & WTDF_LINEBOTTOM) {
        DrawPanelLine(hps, 0, 0, rcl.xRight - 1, 0);
        rcl.yBottom += 1;
    }
    if (fl & WTDF_LINETOP) {
        DrawPanelLine(hps, 0, rcl.yTop - 1, rcl.xRight - 1, rcl.yTop - 1);
        rcl.yTop -= 1;
    }
}

void DrawOutline(HPS hps, LONG lineType, LONG inset, const RECTL& rcl, LONG round)
{
    GpiSetLineType(hps, lineType);
    POINTL ptl = {inset, inset};
    GpiMove(hps, &ptl);
    ptl = {rcl.xRight - inset, rcl.yTop - inset};
    GpiBox(hps, DRO_OUTLINE, &ptl, round, round);
}

MRESULT OnPaint(HWND hwnd, WTDPANELINST* p, MPARAM, MPARAM)
{
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (!hps) return 0;
    GpiSetLineType(hps, LINETYPE_DEFAULT);
    GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
    LONG foreground = QueryPanelColour(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, 0, SYSCLR_WINDOWTEXT);
    LONG background = QueryPanelColour(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, 0, SYSCLR_WINDOW);
    LONG border = QueryPanelColour(hwnd, PP_BORDERCOLOR, 0, 0, foreground);
    RECTL rcl;
    WinQueryWindowRect(hwnd, &rcl);
    GpiSetColor(hps, foreground);
    if (!(p->flFlags & WTDF_HIDECONTENTS)) PaintPanelContents(hwnd, hps, &rcl, background, foreground, border, p);
    GpiSetColor(hps, border);
    DrawBorderLines(hps, p->flFlags, rcl);
    GpiSetColor(hps, foreground);
    if (p->flState & WTDS_FOCUS) DrawOutline(hps, LINETYPE_SOLID, 1, rcl, 0);
    // Three pixels wide, which a keyboard user finds at a glance.
    if ((p->flState & (WTDS_FOCUS | WTDS_KEYFOCUS)) == (WTDS_FOCUS | WTDS_KEYFOCUS)) {
        DrawOutline(hps, LINETYPE_SOLID, 2, rcl, 0);
        DrawOutline(hps, LINETYPE_SOLID, 3, rcl, 0);
    }
    if (p->flState & WTDS_MENU) DrawOutline(hps, LINETYPE_DOT, 2, rcl, 10);
    WinEndPaint(hps);
    return 0;
}

MRESULT OnPresParamChanged(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    switch (LONGFROMMP(mp1)) {
    case PP_FOREGROUNDCOLOR:
    case PP_FOREGROUNDCOLORINDEX:
    case PP_BACKGROUNDCOLOR:
    case PP_BACKGROUNDCOLORINDEX:
    case PP_BORDERCOLOR:
        InvalidateAll(hwnd);
        break;
    case PP_FONTNAMESIZE:
        // Other glyphs stand at other places.
        ForgetTimeMarks(&p->timeMarks);
        InvalidateAll(hwnd);
        ShapesChanged(hwnd, p);
        break;
    case PP_SEPARATORCOLOR:
        WinInvalidateRect(hwnd, &p->rclDesc, FALSE);
        break;
    }
    return WinDefWindowProc(hwnd, WM_PRESPARAMCHANGED, mp1, mp2);
}

MRESULT OnSetDescWidth(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM)
{
    p->bDescWidth = static_cast<UCHAR>(LONGFROMMP(mp1));
    InvalidateAll(hwnd);
    ShapesChanged(hwnd, p);
    return 0;
}

// Measured once per size and shapes, in a presentation space of its own;
// the owner asks all panels whenever one of them changed.
MRESULT OnQueryFit(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM)
{
    auto* pFit = static_cast<WTDFIT*>(PVOIDFROMMP(mp1));
    if (!pFit) return MRFROMLONG(FALSE);
    RECTL rcl;
    WinQueryWindowRect(hwnd, &rcl);
    // Not laid out yet: nothing to fit.
    if (rcl.xRight <= 0 || rcl.yTop <= 0) return MRFROMLONG(FALSE);
    const bool fSameSize = p->rclFit.xRight == rcl.xRight && p->rclFit.yTop == rcl.yTop;
    if (!p->fFitKnown || !fSameSize) {
        HPS hps = WinGetPS(hwnd);
        if (!hps) return MRFROMLONG(FALSE);
        std::memset(&p->fit, 0, sizeof p->fit);
        p->fFitKnown = (p->flFlags & WTDF_COMPACT) ? FitCompactPanel(hwnd, hps, &rcl, p, &p->fit)
                                                   : FitLargePanel(hwnd, hps, &rcl, p, &p->fit);
        WinReleasePS(hps);
        p->rclFit = rcl;
        if (!p->fFitKnown) return MRFROMLONG(FALSE);
    }
    *pFit = p->fit;
    return MRFROMLONG(TRUE);
}

MRESULT OnSetPeerSizes(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM)
{
    const auto* pSizes = static_cast<const WTDPEERSIZES*>(PVOIDFROMMP(mp1));
    const WTDPEERSIZES sizes = pSizes ? *pSizes : WTDPEERSIZES{};
    if (std::memcmp(&sizes, &p->peerSizes, sizeof sizes) == 0) return 0;
    p->peerSizes = sizes;
    InvalidateAll(hwnd);
    return 0;
}

// Made as the tooltip is about to show, so it tells of the instant shown.
MRESULT OnQueryToolTip(HWND hwnd, WTDPANELINST* p, MPARAM, MPARAM)
{
    CHAR szTip[1024];
    FormatPanelToolTip(WinQueryAnchorBlock(hwnd), p, szTip, sizeof szTip);
    WinSetToolTip(hwnd, szTip);
    return 0;
}

// A screen reader finds each clock as an item of the window's list.
MRESULT OnQueryAccRole(HWND, WTDPANELINST*, MPARAM, MPARAM)
{
    return MRFROMLONG(ACCROLE_LISTITEM);
}

// Made when asked, never on a tick.
MRESULT OnQueryAccText(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    const USHORT cchMax = SHORT2FROMMP(mp1);
    auto pszOut = static_cast<PSZ>(PVOIDFROMMP(mp2));
    if (!pszOut || !cchMax) return 0;
    if (SHORT1FROMMP(mp1) == ACCT_NAME) FormatPanelName(p, pszOut, cchMax);
    else if (SHORT1FROMMP(mp1) == ACCT_TEXT) FormatPanelSpeech(WinQueryAnchorBlock(hwnd), p, pszOut, cchMax);
    else pszOut[0] = '\0';
    return MRFROMLONG(static_cast<LONG>(std::strlen(pszOut)));
}

MRESULT OnQueryFlags(HWND, WTDPANELINST* p, MPARAM, MPARAM)
{
    return MRFROMLONG(p->flFlags);
}

// The handlers below also let the default window procedure see the message.

MRESULT OnDestroy(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    FreeInstance(hwnd, p);
    return WinDefWindowProc(hwnd, WM_DESTROY, mp1, mp2);
}

MRESULT OnSetFocus(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp2) == 1) p->flState |= WTDS_FOCUS;
    else p->flState &= ~(WTDS_FOCUS | WTDS_KEYFOCUS);
    InvalidateAll(hwnd);
    return WinDefWindowProc(hwnd, WM_SETFOCUS, mp1, mp2);
}

MRESULT OnBeginDrag(HWND hwnd, WTDPANELINST*, MPARAM mp1, MPARAM mp2)
{
    ForwardToOwner(hwnd, WM_BEGINDRAG, mp1, mp2);
    return WinDefWindowProc(hwnd, WM_BEGINDRAG, mp1, mp2);
}

MRESULT OnContextMenu(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    p->flState |= WTDS_MENU;
    InvalidateAll(hwnd);
    ForwardToOwner(hwnd, WM_CONTEXTMENU, mp1, mp2);
    return WinDefWindowProc(hwnd, WM_CONTEXTMENU, mp1, mp2);
}

// A middle click anywhere brings the clocks back to now, which the owner does.
MRESULT OnButton3Click(HWND hwnd, WTDPANELINST*, MPARAM mp1, MPARAM mp2)
{
    ForwardToOwner(hwnd, WM_BUTTON3CLICK, mp1, mp2);
    return MRFROMLONG(TRUE);
}

MRESULT OnMenuEnd(HWND hwnd, WTDPANELINST* p, MPARAM mp1, MPARAM mp2)
{
    p->flState &= ~WTDS_MENU;
    InvalidateAll(hwnd);
    return WinDefWindowProc(hwnd, WM_MENUEND, mp1, mp2);
}

// Every message but creation and the record query needs the instance; before
// WM_CREATE made one, or when it failed, the default window procedure answers.
using PanelHandler = MRESULT (*)(HWND, WTDPANELINST*, MPARAM, MPARAM);

MRESULT WithInstance(PanelHandler handler, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    WTDPANELINST* p = Instance(hwnd);
    return p ? handler(hwnd, p, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

MRESULT EXPENTRY WTDisplayPanel(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:           return OnCreate(hwnd, mp1, mp2);
    case WTDM_QUERYRECORD:    return OnQueryRecord(hwnd, mp1, mp2);
    case WTDM_SETZONE:        return WithInstance(OnSetZone, hwnd, msg, mp1, mp2);
    case WTDM_TICK:           return WithInstance(OnTick, hwnd, msg, mp1, mp2);
    case WTDM_SETLOCALE:      return WithInstance(OnSetLocale, hwnd, msg, mp1, mp2);
    case WTDM_SETCOORDS:      return WithInstance(OnSetCoords, hwnd, msg, mp1, mp2);
    case WTDM_SETFLAGS:       return WithInstance(OnSetFlags, hwnd, msg, mp1, mp2);
    case WTDM_SETFORMATS:     return WithInstance(OnSetFormats, hwnd, msg, mp1, mp2);
    case WTDM_SETDESCWIDTH:   return WithInstance(OnSetDescWidth, hwnd, msg, mp1, mp2);
    case WTDM_QUERYFLAGS:     return WithInstance(OnQueryFlags, hwnd, msg, mp1, mp2);
    case WTDM_SETPOINTERS:    return WithInstance(OnSetPointers, hwnd, msg, mp1, mp2);
    case WTDM_QUERYNEXTCHANGE: return WithInstance(OnQueryNextChange, hwnd, msg, mp1, mp2);
    case WTDM_SETTRAVEL:      return WithInstance(OnSetTravel, hwnd, msg, mp1, mp2);
    case WTDM_ENDENTRY:       return WithInstance(OnEndEntry, hwnd, msg, mp1, mp2);
    case WTDM_SHOWFOCUS:      return WithInstance(OnShowFocus, hwnd, msg, mp1, mp2);
    case WM_CONTROL:          return WithInstance(OnControl, hwnd, msg, mp1, mp2);
    case WM_CHAR:             return WithInstance(OnChar, hwnd, msg, mp1, mp2);
    case WM_BUTTON1DOWN:      return WithInstance(OnButton1Down, hwnd, msg, mp1, mp2);
    case WM_BUTTON1DBLCLK:    return WithInstance(OnButton1DblClk, hwnd, msg, mp1, mp2);
    case WM_BUTTON3CLICK:     return WithInstance(OnButton3Click, hwnd, msg, mp1, mp2);
    case WTDM_SETHOME:        return WithInstance(OnSetHome, hwnd, msg, mp1, mp2);
    case WTDM_QUERYFIT:       return WithInstance(OnQueryFit, hwnd, msg, mp1, mp2);
    case WTDM_SETPEERSIZES:   return WithInstance(OnSetPeerSizes, hwnd, msg, mp1, mp2);
    case WM_QUERYTOOLTIP:     return WithInstance(OnQueryToolTip, hwnd, msg, mp1, mp2);
    case WM_QUERYACCROLE:     return WithInstance(OnQueryAccRole, hwnd, msg, mp1, mp2);
    case WM_QUERYACCTEXT:     return WithInstance(OnQueryAccText, hwnd, msg, mp1, mp2);
    case WM_DESTROY:          return WithInstance(OnDestroy, hwnd, msg, mp1, mp2);
    case WM_SETFOCUS:         return WithInstance(OnSetFocus, hwnd, msg, mp1, mp2);
    case WM_PAINT:            return WithInstance(OnPaint, hwnd, msg, mp1, mp2);
    case WM_PRESPARAMCHANGED: return WithInstance(OnPresParamChanged, hwnd, msg, mp1, mp2);
    case WM_BUTTON1CLICK:     return WithInstance(OnButton1Click, hwnd, msg, mp1, mp2);
    case WM_BEGINDRAG:        return WithInstance(OnBeginDrag, hwnd, msg, mp1, mp2);
    case WM_CONTEXTMENU:      return WithInstance(OnContextMenu, hwnd, msg, mp1, mp2);
    case WM_MENUEND:          return WithInstance(OnMenuEnd, hwnd, msg, mp1, mp2);
    default:                  return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

BOOL QueryPanelTexts(HWND hwnd, PANELTEXTS* pTexts)
{
    const WTDPANELINST* p = Instance(hwnd);
    if (!p || !pTexts) return FALSE;
    pTexts->pszDesc = p->szDesc;
    pTexts->pszTime = p->szTime;
    pTexts->pszDate = p->szDate;
    pTexts->pszSunrise = p->szSunrise;
    pTexts->pszSunset = p->szSunset;
    pTexts->pszDayMark = p->szDayMark;
    pTexts->puniDesc = p->uniDesc;
    pTexts->puniTime = p->uniTime;
    pTexts->puniDate = p->uniDate;
    pTexts->puniSunrise = p->uniSunrise;
    pTexts->puniSunset = p->uniSunset;
    pTexts->puniDayMark = p->uniDayMark;
    pTexts->fCoords = (p->flFlags & WTDF_COORDS) != 0;
    pTexts->fDay = IsDaytime(p);
    return TRUE;
}

BOOL QueryPanelMoment(HWND hwnd, PANELMOMENT* pMoment)
{
    const WTDPANELINST* p = Instance(hwnd);
    if (!p || !pMoment || p->dLastTime == 0) return FALSE;
    if (!PanelLocalTime(p, p->dLastTime, &pMoment->local)) return FALSE;
    pMoment->dTime = p->dLastTime;
    pMoment->puniDesc = p->uniDesc;
    return TRUE;
}
