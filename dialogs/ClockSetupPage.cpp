#include "dialogs/ClockSetupPage.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/MessageHelpers.h"
#include "dialogs/Coordinates.h"
#include "dialogs/NotebookFrame.h"
#include "dialogs/PageText.h"
#include "dialogs/PlaceChoices.h"
#include "dialogs/ZoneDialog.h"
#include "platform/win/pmext.h"
#include "record/ZoneRule.h"
#include "resources/Resources.h"
#include "timefmt/FormatCodes.h"
#include "timefmt/ZoneTexts.h"

namespace {

constexpr int kLocaleListUnits = 4096;
constexpr SHORT kStyleSystem = 0;
constexpr SHORT kStyleLocale = 1;
constexpr SHORT kStyleAlternative = 2;
constexpr SHORT kStyleCustom = 3;
constexpr SHORT kFirstReady = 4;  // the ready formats follow the four styles
constexpr int kReadyCount = 4;

// The entry fields that show UCS-2 texts of the record, and how many
// characters each keeps.
enum PageField { FieldDescription, FieldTimeFormat, FieldDateFormat, FieldCount };
constexpr ULONG kFieldIds[FieldCount] = {IDC_DESCRIPTION, IDC_TIMEFORMAT, IDC_DATEFORMAT};
constexpr size_t kFieldChars[FieldCount] = {WTD_DESC_MAX, WTD_FORMAT_MAX, WTD_FORMAT_MAX};

// The fields that offer places as their text is typed.
enum PlaceField { PlaceInDescription, PlaceInZoneRule, PlaceFieldCount };
constexpr ULONG kPlaceFieldIds[PlaceFieldCount] = {IDC_DESCRIPTION, IDC_ZONERULE};

// The copy the page edits, which of the record's texts the fields could
// show, and the places each field offers. Each page keeps its own in its
// window, so a page opened while another is open leaves the other's alone.
struct SetupPageState {
    ClockPropsCopy* pCopy = nullptr;
    BOOL afShown[FieldCount] = {};
    PLACECHOICES aPlaces[PlaceFieldCount] = {};
    BOOL fTakingPlace = FALSE;  // the page itself fills the fields
    BOOL fQuiet = FALSE;        // the page itself changes a style list or a format
};
const SetupPageState noPage;

// The page's state; an empty one before WM_INITDLG or without memory.
const SetupPageState& PageOf(HWND hwndPage)
{
    const auto* p = static_cast<const SetupPageState*>(WinQueryWindowPtr(hwndPage, QWL_USER));
    return p ? *p : noPage;
}

SetupPageState* EditablePageOf(HWND hwndPage)
{
    return static_cast<SetupPageState*>(WinQueryWindowPtr(hwndPage, QWL_USER));
}

struct StyleItem {
    ULONG idString;
    PCSZ pszFallback;
};
// In list order: the position is the style number.
constexpr StyleItem kStyles[] = {
    {IDS_STYLE_SYSTEM, "System default"},
    {IDS_STYLE_LOCALE, "Locale default"},
    {IDS_STYLE_ALTERNATIVE, "Locale alternative or default"},
    {IDS_STYLE_CUSTOM, "Custom string"},
};

// The time's or the date's style list: the four styles, then the ready
// formats, each shown as what it gives now and stored as a custom format.
struct StyleGroup {
    ULONG idList;
    PageField field;  // the custom format
    ULONG flSystem, flAlt, flCustom;
    const char16_t* apszReady[kReadyCount];
    const char16_t* pszEmpty;  // what an empty custom format stands for
    ULONG idEmpty;             // the status line's words for it
    PCSZ pszEmptyFallback;
    size_t cchText;            // units of the clock's text, its terminator included
};
// 24 hours with and without seconds, then 12; the hour of the 12 without a
// blank before it.
constexpr StyleGroup kTimeStyles = {
    IDC_TIMESTYLE, FieldTimeFormat, WTDF_TIME_SYSTEM, WTDF_TIME_ALT, WTDF_TIME_CUSTOM,
    {u"%H:%M:%S", u"%H:%M", u"%-I:%M:%S %p", u"%-I:%M %p"}, u"%X", IDS_FORMAT_EMPTY_TIME,
    "Empty: this clock would show the locale's time, %s", 64};
constexpr StyleGroup kDateStyles = {
    IDC_DATESTYLE, FieldDateFormat, WTDF_DATE_SYSTEM, WTDF_DATE_ALT, WTDF_DATE_CUSTOM,
    {u"%a %-d %b %Y", u"%d/%m/%Y", u"%Y-%m-%d", u"%A, %-d %B"}, u"%x", IDS_FORMAT_EMPTY_DATE,
    "Empty: this clock would show the locale's date, %s", 128};
constexpr const StyleGroup* kStyleGroups[] = {&kTimeStyles, &kDateStyles};

// The ready format that the format is, or -1.
int ReadyIndex(const StyleGroup& group, const UniChar* puniFormat)
{
    for (int i = 0; i < kReadyCount; ++i)
        if (UniStrcmp(puniFormat, group.apszReady[i]) == 0) return i;
    return -1;
}

// System before alternative before custom, as the formatter reads them; a
// custom format that is a ready one is that one's item.
SHORT StyleOf(const StyleGroup& group, ULONG flFlags, const UniChar* puniFormat)
{
    if (flFlags & group.flSystem) return kStyleSystem;
    if (flFlags & group.flAlt) return kStyleAlternative;
    if (!(flFlags & group.flCustom)) return kStyleLocale;
    const int ready = ReadyIndex(group, puniFormat);
    return ready < 0 ? kStyleCustom : SHORT(kFirstReady + ready);
}

// The ready formats are ASCII, which every display code page spells alike.
std::string ReadyFormatText(const char16_t* pszFormat)
{
    return std::string(pszFormat, pszFormat + UniStrlen(pszFormat));
}

SHORT SelectedItem(HWND hwnd, ULONG id)
{
    return SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
}

BOOL IsChecked(HWND hwnd, ULONG id)
{
    return SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, BM_QUERYCHECK, MPVOID, MPVOID)) == 1;
}

void SelectItem(HWND hwnd, ULONG id, SHORT sItem)
{
    WinSendDlgItemMsg(hwnd, id, LM_SELECTITEM, MPFROMSHORT(sItem), MPFROMSHORT(TRUE));
}

// A locale name as 8-bit text of at most WTD_LOCALE_MAX bytes; FALSE for a
// longer one, which the record could not hold.
BOOL LocaleNameFromUcs(UconvObject uconv, const UniChar* puniName, CHAR szName[WTD_LOCALE_MAX + 1])
{
    if (uconv) return UniStrFromUcs(uconv, szName, puniName, WTD_LOCALE_MAX + 1) == ULS_SUCCESS;
    // Without an object only plain ASCII names can be told.
    size_t i = 0;
    for (; puniName[i]; ++i)
        if (i == WTD_LOCALE_MAX || puniName[i] >= 0x80) return FALSE;
        else szName[i] = static_cast<CHAR>(puniName[i]);
    szName[i] = '\0';
    return TRUE;
}

void FillLocaleList(HWND hwnd, UconvObject uconv)
{
    std::vector<UniChar> names(kLocaleListUnits, 0);
    const int rc = UniQueryLocaleList(UNI_USER_LOCALES | UNI_SYSTEM_LOCALES, names.data(), kLocaleListUnits);
    // A full buffer still holds the names that fit.
    if (rc != ULS_SUCCESS && rc != ULS_BUFFERFULL) return;
    for (size_t p = 0; p < names.size() && names[p]; p += UniStrlen(&names[p]) + 1) {
        CHAR szName[WTD_LOCALE_MAX + 1];
        if (LocaleNameFromUcs(uconv, &names[p], szName))
            WinSendDlgItemMsg(hwnd, IDC_LOCALE, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(szName));
    }
}

// The name to compare: any case, and the code set without its dashes and
// underscores, as the C library matches them ("en_US.UTF-8" is "en_US.utf8").
std::string ComparableLocaleName(PCSZ pszName)
{
    std::string out;
    bool fCodeset = false;
    for (const char* p = pszName; *p; ++p) {
        if (*p == '.') fCodeset = true;
        else if (*p == '@') fCodeset = false;
        if (fCodeset && (*p == '-' || *p == '_')) continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return out;
}

void SelectLocale(HWND hwnd, PCSZ pszLocale)
{
    const std::string wanted = ComparableLocaleName(pszLocale);
    const SHORT sCount = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_LOCALE, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (SHORT i = 0; i < sCount; ++i) {
        CHAR szItem[WTD_LOCALE_MAX + 1];
        WinSendDlgItemMsg(hwnd, IDC_LOCALE, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof szItem), MPFROMP(szItem));
        if (ComparableLocaleName(szItem) == wanted) {
            SelectItem(hwnd, IDC_LOCALE, i);
            return;
        }
    }
}

// The selected locale; the clock's own name when nothing is selected (the
// list does not hold it) or the selection is that name spelled otherwise.
void ReadLocale(HWND hwnd, PCSZ pszOld, CHAR szLocale[WTD_LOCALE_MAX + 1])
{
    std::strcpy(szLocale, pszOld);
    const SHORT sLocale = SelectedItem(hwnd, IDC_LOCALE);
    if (sLocale < 0) return;
    CHAR szItem[WTD_LOCALE_MAX + 1];
    WinSendDlgItemMsg(hwnd, IDC_LOCALE, LM_QUERYITEMTEXT, MPFROM2SHORT(sLocale, sizeof szItem), MPFROMP(szItem));
    if (ComparableLocaleName(szItem) != ComparableLocaleName(pszOld)) std::strcpy(szLocale, szItem);
}

// The ready formats stand as themselves until the page shows what they give.
void FillStyleList(HWND hwnd, const StyleGroup& group, HAB hab)
{
    for (const StyleItem& style : kStyles) {
        CHAR szLabel[CCH_STRING];
        LoadStringOr(hab, style.idString, style.pszFallback, szLabel, sizeof szLabel);
        WinSendDlgItemMsg(hwnd, group.idList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(szLabel));
    }
    for (const char16_t* pszReady : group.apszReady)
        WinSendDlgItemMsg(hwnd, group.idList, LM_INSERTITEM, MPFROMSHORT(LIT_END),
                          MPFROMP(ReadyFormatText(pszReady).c_str()));
}

// The local time the zone rule gives now, its tm_zone pointing into *pRule;
// false when the rule is not understood, so that the clock would show UTC.
// The empty rule is UTC itself.
bool ZoneRuleTimeNow(PCSZ pszRule, ZoneRule* pRule, struct tm* pLocal)
{
    return ParseZoneRule(pszRule, pRule) && ZoneLocalTime(*pRule, WinQueryClockTime() / 1000, pLocal);
}

// The clock as the page has it now: its locale (the one chosen, else the
// record's, else the user's) and the time now in its zone, UTC for a rule
// that is not understood, as the clock would show.
class PageClock {
public:
    explicit PageClock(HWND hwnd)
    {
        const SetupPageState& page = PageOf(hwnd);
        CHAR szLocale[WTD_LOCALE_MAX + 1] = "";
        if (page.pCopy) ReadLocale(hwnd, page.pCopy->record.szLocale, szLocale);
        if (!szLocale[0] || UniCreateLocaleObject(UNI_MBS_STRING_POINTER, szLocale, &locale_) != ULS_SUCCESS)
            UniCreateLocaleObject(UNI_MBS_STRING_POINTER, "", &locale_);
        CHAR szRule[WTD_TZ_MAX + 1];
        WinQueryDlgItemText(hwnd, IDC_ZONERULE, sizeof szRule, szRule);
        if (!ZoneRuleTimeNow(szRule, &rule_, &now_)) {
            const time_t t = static_cast<time_t>(WinQueryClockTime() / 1000);
            gmtime_r(&t, &now_);
        }
    }
    ~PageClock()
    {
        if (locale_) UniFreeLocaleObject(locale_);
    }
    PageClock(const PageClock&) = delete;
    PageClock& operator=(const PageClock&) = delete;

    LocaleObject locale() const { return locale_; }

    // What the format gives now, cut after cchText - 1 units as the clock cuts it.
    template <class Unit>
    void Format(const Unit* puniFormat, UniChar* puniOut, size_t cchText) const
    {
        puniOut[0] = 0;
        if (locale_) UniStrftime(locale_, puniOut, cchText, puniFormat, &now_);
    }

private:
    LocaleObject locale_ = nullptr;
    ZoneRule rule_;  // the zone name of now_ points into it
    struct tm now_ {};
};

// A ready format's item: what it gives now, without the blank that a locale
// without AM and PM leaves at its end; the format itself where that cannot
// be shown.
std::string ReadyLabel(const PageClock& clock, UconvObject uconv, const StyleGroup& group, int ready)
{
    std::vector<UniChar> text(group.cchText, 0);
    clock.Format(group.apszReady[ready], text.data(), text.size());
    for (size_t n = UniStrlen(text.data()); n > 0 && text[n - 1] == ' '; --n) text[n - 1] = 0;
    std::vector<CHAR> label(size_t(PageTextBytes(group.cchText - 1)));
    if (!text[0] || !PageTextFromUcs(uconv, text.data(), label.data(), LONG(label.size())))
        return ReadyFormatText(group.apszReady[ready]);
    return label.data();
}

// The ready formats' items show what each gives now in the clock's locale.
void ShowReadyExamples(HWND hwnd)
{
    const SetupPageState& page = PageOf(hwnd);
    if (!page.pCopy) return;
    const PageClock clock(hwnd);
    for (const StyleGroup* group : kStyleGroups)
        for (int i = 0; i < kReadyCount; ++i)
            WinSendDlgItemMsg(hwnd, group->idList, LM_SETITEMTEXT, MPFROMSHORT(kFirstReady + i),
                              MPFROMP(ReadyLabel(clock, page.pCopy->uconv, *group, i).c_str()));
}

// The record's UCS-2 text into an entry field; remembers whether it could.
void ShowRecordText(HWND hwnd, SetupPageState& page, PageField field, const UniChar* puniText)
{
    CHAR szText[PageTextBytes(WTD_DESC_MAX)];
    page.afShown[field] = PageTextFromUcs(page.pCopy->uconv, puniText, szText, PageTextBytes(kFieldChars[field]));
    if (page.afShown[field]) WinSetDlgItemText(hwnd, kFieldIds[field], szText);
}

void SetTextLimits(HWND hwnd)
{
    for (int f = 0; f < FieldCount; ++f)
        WinSendDlgItemMsg(hwnd, kFieldIds[f], EM_SETTEXTLIMIT, MPFROMSHORT(PageTextBytes(kFieldChars[f]) - 1), MPVOID);
    WinSendDlgItemMsg(hwnd, IDC_ZONERULE, EM_SETTEXTLIMIT, MPFROMSHORT(WTD_TZ_MAX), MPVOID);
}

void TickCoordinates(HWND hwnd)
{
    WinSendDlgItemMsg(hwnd, IDC_USECOORDS, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    WinEnableWindow(WinWindowFromID(hwnd, IDC_COORDTEXT), TRUE);
}

void ShowCoordinates(HWND hwnd, const WTDPANELDATA& record)
{
    CHAR szCoords[CCH_COORDTEXT];
    FormatCoordinates(&record.coords, szCoords);
    WinSetDlgItemText(hwnd, IDC_COORDTEXT, szCoords);
    LONG lIndex = SYSCLR_WINDOWTEXT;
    WinSetPresParam(WinWindowFromID(hwnd, IDC_COORDTEXT), PP_FOREGROUNDCOLORINDEX, sizeof lIndex, &lIndex);
    if (record.flFlags & WTDF_COORDS) TickCoordinates(hwnd);
}

MRESULT OnInitDlg(HWND hwnd, MPARAM mp2)
{
    auto* pCopy = static_cast<ClockPropsCopy*>(PVOIDFROMMP(mp2));
    auto* pPage = pCopy ? new (std::nothrow) SetupPageState{pCopy, {}} : nullptr;
    if (!pPage) return MRFROMLONG(TRUE);
    WinSetWindowPtr(hwnd, QWL_USER, pPage);
    SetupPageState& page = *pPage;
    const WTDPANELDATA& record = page.pCopy->record;
    SetTextLimits(hwnd);
    // The custom formats have only their group's title for a label.
    NameForScreenReader(hwnd, IDC_TIMEFORMAT, IDS_ACC_TIMEFORMAT, "Time format custom string");
    NameForScreenReader(hwnd, IDC_DATEFORMAT, IDS_ACC_DATEFORMAT, "Date format custom string");
    FillLocaleList(hwnd, page.pCopy->uconv);
    FillStyleList(hwnd, kTimeStyles, page.pCopy->hab);
    FillStyleList(hwnd, kDateStyles, page.pCopy->hab);
    WinSetDlgItemText(hwnd, IDC_ZONERULE, record.szTZ);
    ShowCoordinates(hwnd, record);
    ShowRecordText(hwnd, page, FieldDescription, record.uniDesc);
    SelectLocale(hwnd, record.szLocale);
    ShowReadyExamples(hwnd);
    ShowRecordText(hwnd, page, FieldTimeFormat, record.uniTimeFormat);
    const SHORT sTime = StyleOf(kTimeStyles, record.flFlags, record.uniTimeFormat);
    SelectItem(hwnd, IDC_TIMESTYLE, sTime);
    if (sTime <= kStyleLocale && (record.flFlags & WTDF_NOSECONDS))
        WinSendDlgItemMsg(hwnd, IDC_NOSECONDS, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    ShowRecordText(hwnd, page, FieldDateFormat, record.uniDateFormat);
    SelectItem(hwnd, IDC_DATESTYLE, StyleOf(kDateStyles, record.flFlags, record.uniDateFormat));
    // The place names load while the user reads the page, not at the first letter.
    GeoPreparePlaces();
    // From here on a change of a field is the user's.
    for (ULONG id : kFieldIds) WinSendDlgItemMsg(hwnd, id, EM_QUERYCHANGED, MPVOID, MPVOID);
    return MRFROMLONG(FALSE);
}

// Fields hold at most the characters the record keeps: a longer text is
// cut back between characters.
void KeepFieldInLimit(HWND hwnd, PageField field)
{
    const SetupPageState& page = PageOf(hwnd);
    if (!page.pCopy) return;
    CHAR szText[PageTextBytes(WTD_DESC_MAX)];
    WinQueryDlgItemText(hwnd, kFieldIds[field], sizeof szText, szText);
    if (CutPageText(page.pCopy->uconv, szText, kFieldChars[field])) WinSetDlgItemText(hwnd, kFieldIds[field], szText);
}

// The places the text being typed in a field names, under the field. Only
// the field with the focus asks, the one the user types in: not one whose
// text the zone dialog sets, nor those the page fills from a place.
void OfferPlaces(HWND hwnd, PlaceField field)
{
    SetupPageState* page = EditablePageOf(hwnd);
    const HWND hwndField = WinWindowFromID(hwnd, kPlaceFieldIds[field]);
    if (!page || !page->pCopy || page->fTakingPlace || WinQueryFocus(HWND_DESKTOP) != hwndField) return;
    OfferPlaceChoices(hwndField, page->pCopy->hab, page->pCopy->uconv, &page->aPlaces[field]);
}

void SetStatusLine(HWND hwndPage, const ClockPropsCopy& copy, PCSZ pszText)
{
    WinSendMsg(WinQueryWindow(hwndPage, QW_OWNER), BKM_SETSTATUSLINETEXT, MPFROMLONG(copy.setupPageId),
               MPFROMP(pszText));
}

// The custom format in the field, as UCS-2; FALSE when it cannot be
// converted.
BOOL QueryFormatField(HWND hwnd, const StyleGroup& group, UniChar uniFormat[WTD_FORMAT_MAX + 1])
{
    const SetupPageState& page = PageOf(hwnd);
    CHAR szText[PageTextBytes(WTD_FORMAT_MAX)];
    WinQueryDlgItemText(hwnd, kFieldIds[group.field], sizeof szText, szText);
    return page.pCopy && PageTextToUcs(page.pCopy->uconv, szText, uniFormat, WTD_FORMAT_MAX);
}

// What the status line says of a custom format: what it shows now, what an
// empty one stands for, or the first code the clock would show as typed.
void DescribeFormat(HWND hwnd, const StyleGroup& group, const UniChar* puniFormat, PSZ pszOut, size_t cbOut)
{
    const SetupPageState& page = PageOf(hwnd);
    const PageClock clock(hwnd);
    CHAR szWords[CCH_STRING];
    std::vector<UniChar> text(group.cchText, 0);
    std::vector<CHAR> shown(size_t(PageTextBytes(group.cchText - 1)), '\0');
    size_t start = 0, length = 0;
    if (!puniFormat[0]) {
        clock.Format(group.pszEmpty, text.data(), text.size());
        LoadStringOr(page.pCopy->hab, group.idEmpty, group.pszEmptyFallback, szWords, sizeof szWords);
    } else if (FindUnknownCode(clock.locale(), puniFormat, &start, &length)) {
        UniStrncpy(text.data(), puniFormat + start, length);
        LoadStringOr(page.pCopy->hab, IDS_FORMAT_UNKNOWN, "Unknown code %s: this clock would show it as typed",
                     szWords, sizeof szWords);
    } else {
        clock.Format(puniFormat, text.data(), text.size());
        if (text[0]) LoadStringOr(page.pCopy->hab, IDS_FORMAT_SHOWS, "Shows %s", szWords, sizeof szWords);
        else LoadStringOr(page.pCopy->hab, IDS_FORMAT_NOTHING, "Shows nothing now", szWords, sizeof szWords);
    }
    PageTextFromUcs(page.pCopy->uconv, text.data(), shown.data(), LONG(shown.size()));
    std::snprintf(pszOut, cbOut, szWords, shown.data());
}

// While the field is in view, the status line shows what its format gives.
void ShowFormatPreview(HWND hwnd, const StyleGroup& group)
{
    const SetupPageState& page = PageOf(hwnd);
    UniChar uniFormat[WTD_FORMAT_MAX + 1] = {};
    if (!page.pCopy || !page.pCopy->setupPageId || SelectedItem(hwnd, group.idList) < kStyleCustom ||
        !QueryFormatField(hwnd, group, uniFormat))
        return;
    CHAR szStatus[CCH_STRING + PageTextBytes(WTD_DESC_MAX)];
    DescribeFormat(hwnd, group, uniFormat, szStatus, sizeof szStatus);
    SetStatusLine(hwnd, *page.pCopy, szStatus);
}

// Quietly, so that the page does not take its own change for the user's.
template <class Change>
void ChangeQuietly(HWND hwnd, Change change)
{
    SetupPageState* page = EditablePageOf(hwnd);
    const BOOL fWasQuiet = page ? page->fQuiet : FALSE;
    if (page) page->fQuiet = TRUE;
    change();
    if (page) page->fQuiet = fWasQuiet;
}

// A format typed by hand selects the ready item it equals, else "Custom
// string", so that the list names what OK stores.
void FollowTypedFormat(HWND hwnd, const StyleGroup& group)
{
    const SHORT sStyle = SelectedItem(hwnd, group.idList);
    UniChar uniFormat[WTD_FORMAT_MAX + 1] = {};
    if (sStyle < kStyleCustom || !QueryFormatField(hwnd, group, uniFormat)) return;
    const int ready = ReadyIndex(group, uniFormat);
    const SHORT sWanted = ready < 0 ? kStyleCustom : SHORT(kFirstReady + ready);
    if (sWanted != sStyle) ChangeQuietly(hwnd, [&] { SelectItem(hwnd, group.idList, sWanted); });
}

void OnFieldChanged(HWND hwnd, USHORT id)
{
    if (id == IDC_ZONERULE) {
        ShowZoneRuleMeaning(hwnd);
        OfferPlaces(hwnd, PlaceInZoneRule);
        ShowReadyExamples(hwnd);
        return;
    }
    for (int f = 0; f < FieldCount; ++f)
        if (kFieldIds[f] == id) KeepFieldInLimit(hwnd, static_cast<PageField>(f));
    if (id == IDC_DESCRIPTION) OfferPlaces(hwnd, PlaceInDescription);
    for (const StyleGroup* group : kStyleGroups) {
        if (kFieldIds[group->field] != id || PageOf(hwnd).fQuiet) continue;
        FollowTypedFormat(hwnd, *group);
        ShowFormatPreview(hwnd, *group);
    }
}

// "No seconds display" belongs to the two styles that can leave the seconds
// out; the custom format is in view under "Custom string" and the ready
// formats, and a ready format chosen fills it.
void OnStyleChosen(HWND hwnd, const StyleGroup& group)
{
    const SHORT sStyle = SelectedItem(hwnd, group.idList);
    if (group.field == FieldTimeFormat)
        WinShowWindow(WinWindowFromID(hwnd, IDC_NOSECONDS), sStyle < kStyleAlternative);
    WinShowWindow(WinWindowFromID(hwnd, kFieldIds[group.field]), sStyle >= kStyleCustom);
    if (PageOf(hwnd).fQuiet) return;
    if (sStyle >= kFirstReady && sStyle < kFirstReady + kReadyCount) {
        const std::string format = ReadyFormatText(group.apszReady[sStyle - kFirstReady]);
        ChangeQuietly(hwnd, [&] { WinSetDlgItemText(hwnd, kFieldIds[group.field], format.c_str()); });
    }
    ShowFormatPreview(hwnd, group);
}

// The description becomes the place's name where it says nothing of its
// own: empty, one the program gave the clock, or the text the user is
// typing in it to find the place.
bool DescriptionTakesPlaceName(HWND hwnd, HAB hab, PlaceField field)
{
    if (field == PlaceInDescription) return true;
    CHAR szText[PageTextBytes(WTD_DESC_MAX)];
    WinQueryDlgItemText(hwnd, IDC_DESCRIPTION, sizeof szText, szText);
    return !szText[0] || IsDefaultDescription(hab, szText);
}

// A place taken from a field's list: its zone, its coordinates in use (so
// the clock gets its sun and its sunrise and sunset), and its name as the
// description where that says nothing of its own.
void TakePlace(HWND hwnd, PlaceField field, ULONG ulLine)
{
    SetupPageState* page = EditablePageOf(hwnd);
    const GEOPLACE* place = page && page->pCopy ? ChosenPlace(&page->aPlaces[field], ulLine) : nullptr;
    if (!place) return;
    page->fTakingPlace = TRUE;
    if (DescriptionTakesPlaceName(hwnd, page->pCopy->hab, field)) {
        CHAR szName[sizeof place->szName * 2];
        PlaceNameForDisplay(page->pCopy->uconv, place, szName, sizeof szName);
        WinSetDlgItemText(hwnd, IDC_DESCRIPTION, szName);
    }
    WTDPANELDATA& record = page->pCopy->record;
    CoordsFromDegrees(place->dLatitude, place->dLongitude, &record.coords);
    ShowCoordinates(hwnd, record);
    TickCoordinates(hwnd);
    WinSetDlgItemText(hwnd, IDC_ZONERULE, place->szZone);
    page->fTakingPlace = FALSE;
}

MRESULT OnControl(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
    if (id == IDC_TIMESTYLE && code == CBN_EFCHANGE) {
        OnStyleChosen(hwnd, kTimeStyles);
    } else if (id == IDC_DATESTYLE && code == CBN_EFCHANGE) {
        OnStyleChosen(hwnd, kDateStyles);
    } else if (id == IDC_LOCALE && code == CBN_EFCHANGE) {
        ShowReadyExamples(hwnd);
    } else if (id == IDC_USECOORDS) {
        WinEnableWindow(WinWindowFromID(hwnd, IDC_COORDTEXT), IsChecked(hwnd, IDC_USECOORDS));
    } else if (code == EN_CHANGE) {
        OnFieldChanged(hwnd, id);
    } else if (code == EN_CHOICE) {
        TakePlace(hwnd, id == IDC_DESCRIPTION ? PlaceInDescription : PlaceInZoneRule, LONGFROMMP(mp2));
    }
    return WinDefDlgProc(hwnd, WM_CONTROL, mp1, mp2);
}

// The field's text replaces the record's when it converts and the field
// either showed the record's text or was edited; otherwise the record's
// text stays, so a text the page could not show is not lost.
void ReadRecordText(HWND hwnd, PageField field, const UniChar* puniOld, UniChar* puniNew)
{
    const SetupPageState& page = PageOf(hwnd);
    UniStrcpy(puniNew, puniOld);
    const BOOL fEdited = LONGFROMMR(WinSendDlgItemMsg(hwnd, kFieldIds[field], EM_QUERYCHANGED, MPVOID, MPVOID));
    if (!page.afShown[field] && !fEdited) return;
    CHAR szText[PageTextBytes(WTD_DESC_MAX)];
    WinQueryDlgItemText(hwnd, kFieldIds[field], PageTextBytes(kFieldChars[field]), szText);
    PageTextToUcs(page.pCopy ? page.pCopy->uconv : nullptr, szText, puniNew, kFieldChars[field]);
}

// Under a custom style an empty field stands for the locale's own format,
// never for no text at all.
void ReadCustomFormat(HWND hwnd, PageField field, const UniChar* puniOld, UniChar* puniNew, const char16_t* pszEmpty)
{
    ReadRecordText(hwnd, field, puniOld, puniNew);
    if (!puniNew[0]) UniStrcpy(puniNew, pszEmpty);
}

// The style bit of the list's choice, and the format it stores: a ready
// format as it is, the field's under "Custom string", else the old one.
ULONG ReadStyle(HWND hwnd, const StyleGroup& group, const UniChar* puniOld, UniChar* puniNew)
{
    const SHORT sStyle = SelectedItem(hwnd, group.idList);
    UniStrcpy(puniNew, puniOld);
    if (sStyle == kStyleSystem) return group.flSystem;
    if (sStyle == kStyleAlternative) return group.flAlt;
    if (sStyle == kStyleCustom) {
        ReadCustomFormat(hwnd, group.field, puniOld, puniNew, group.pszEmpty);
        return group.flCustom;
    }
    if (sStyle < kFirstReady || sStyle >= kFirstReady + kReadyCount) return 0;
    UniStrcpy(puniNew, group.apszReady[sStyle - kFirstReady]);
    return group.flCustom;
}

ULONG StyleFlags(HWND hwnd, const WTDPANELDATA& old, WTDPANELDATA* pNew)
{
    ULONG fl = ReadStyle(hwnd, kTimeStyles, old.uniTimeFormat, pNew->uniTimeFormat);
    if (SelectedItem(hwnd, IDC_TIMESTYLE) < kStyleAlternative && IsChecked(hwnd, IDC_NOSECONDS)) fl |= WTDF_NOSECONDS;
    return fl | ReadStyle(hwnd, kDateStyles, old.uniDateFormat, pNew->uniDateFormat);
}

// Button 307 opens the time zone dialog; OK and Cancel are the notebook's.
MRESULT OnCommand(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp1) != IDC_CHOOSEZONE) return NotebookPageCommand(hwnd, mp1, mp2);
    const SetupPageState& page = PageOf(hwnd);
    if (page.pCopy) ChooseTimeZone(hwnd, page.pCopy);
    return MRFROMLONG(0);
}

// The ready formats show what they give whenever the page comes into view.
MRESULT OnShow(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp1)) ShowReadyExamples(hwnd);
    return WinDefDlgProc(hwnd, WM_SHOW, mp1, mp2);
}

// The copy lives only as long as its notebook.
MRESULT OnDestroy(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    delete static_cast<SetupPageState*>(WinQueryWindowPtr(hwnd, QWL_USER));
    WinSetWindowPtr(hwnd, QWL_USER, nullptr);
    return WinDefDlgProc(hwnd, WM_DESTROY, mp1, mp2);
}

// Asks whether to keep a zone rule that is not understood; No is the
// default, as the rule is most often mistyped.
bool UserKeepsZoneRule(HWND hwndOwner, HAB hab, PCSZ pszRule)
{
    CHAR szFormat[CCH_STRING], szText[CCH_STRING + WTD_TZ_MAX], szTitle[CCH_STRING];
    LoadStringOr(hab, IDS_ZONE_KEEP_UNKNOWN,
                 "The time zone \"%s\" is not understood, so this clock would show UTC.\n\nKeep it anyway?", szFormat,
                 sizeof szFormat);
    std::snprintf(szText, sizeof szText, szFormat, pszRule);
    LoadStringOr(hab, IDS_CONFIRM_TITLE, "Please Confirm", szTitle, sizeof szTitle);
    return WinMessageBox(HWND_DESKTOP, hwndOwner, szText, szTitle, 0,
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_MOVEABLE) == MBID_YES;
}

}  // namespace

BOOL ConfirmZoneRule(HWND hwndFrame, HWND hwndPage, const ClockPropsCopy* pCopy)
{
    CHAR szRule[WTD_TZ_MAX + 1];
    WinQueryDlgItemText(hwndPage, IDC_ZONERULE, sizeof szRule, szRule);
    ZoneRule rule;
    struct tm local;
    if (ZoneRuleTimeNow(szRule, &rule, &local)) return TRUE;
    if (UserKeepsZoneRule(hwndFrame, pCopy->hab, szRule)) return TRUE;
    WinSendMsg(WinQueryWindow(hwndPage, QW_OWNER), BKM_TURNTOPAGE, MPFROMLONG(pCopy->setupPageId), MPVOID);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndPage, IDC_ZONERULE));
    return FALSE;
}

void ShowZoneRuleMeaning(HWND hwndPage)
{
    const SetupPageState& page = PageOf(hwndPage);
    if (!page.pCopy || !page.pCopy->setupPageId) return;
    CHAR szRule[WTD_TZ_MAX + 1], szText[CCH_STRING + 80];
    WinQueryDlgItemText(hwndPage, IDC_ZONERULE, sizeof szRule, szRule);
    ZoneRule rule;
    struct tm local;
    if (!ZoneRuleTimeNow(szRule, &rule, &local)) {
        LoadStringOr(page.pCopy->hab, IDS_ZONE_NOT_UNDERSTOOD, "Not understood: this clock would show UTC", szText,
                     sizeof szText);
    } else {
        CHAR szFormat[CCH_STRING], szTime[8], szOffset[16];
        LoadStringOr(page.pCopy->hab, IDS_ZONE_NOW, "Now %s %s, UTC%s", szFormat, sizeof szFormat);
        std::snprintf(szTime, sizeof szTime, "%02d:%02d", local.tm_hour % 100, local.tm_min % 100);
        FormatUtcOffset(local.tm_gmtoff, szOffset);
        std::snprintf(szText, sizeof szText, szFormat, szTime, local.tm_zone ? local.tm_zone : "", szOffset);
    }
    SetStatusLine(hwndPage, *page.pCopy, szText);
}

ULONG ReadClockSetupPage(HWND hwndPage, ClockPropsCopy* pCopy)
{
    const WTDPANELDATA& old = pCopy->record;
    WTDPANELDATA data;
    std::memset(&data, 0, sizeof data);
    data.cb = WTD_RECORD_SIZE;
    data.flFlags = StyleFlags(hwndPage, old, &data);
    // Hidden contents, compact mode and the two bits beside them stay.
    data.flFlags |= old.flFlags & 0x0000000F;
    WinQueryDlgItemText(hwndPage, IDC_ZONERULE, sizeof data.szTZ, data.szTZ);
    ReadRecordText(hwndPage, FieldDescription, old.uniDesc, data.uniDesc);
    // The coordinates, their markers of 0 to -1 degree included, as the
    // time zone dialog may have left them.
    data.coords = old.coords;
    if (IsChecked(hwndPage, IDC_USECOORDS)) data.flFlags |= WTDF_COORDS;
    ReadLocale(hwndPage, old.szLocale, data.szLocale);
    pCopy->record = data;
    return 1;
}

MRESULT EXPENTRY ClockSetupPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: return OnInitDlg(hwnd, mp2);
    case WM_CONTROL: return OnControl(hwnd, mp1, mp2);
    case WM_COMMAND: return OnCommand(hwnd, mp1, mp2);
    case WM_SHOW:    return OnShow(hwnd, mp1, mp2);
    case WM_DESTROY: return OnDestroy(hwnd, mp1, mp2);
    default:         return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
