// The national conventions of a panel and the resolution of its time and
// date formats.
#include "timefmt/NationalSettings.h"

#include "platform/prf/pmshl.h"

namespace {

constexpr size_t kFormatUnits = 64;     // uniTimeFormat, uniDateFormat
constexpr size_t kNationalBytes = 32;   // s1159, s2359, sTime, sDate
constexpr size_t kKeySeparatorUnits = 13;  // the search key holds 15 units: separator and "%S"

// ---------------------------------------------------------------------------
// National conventions

UCHAR QueryNationalInt(PCSZ pszKey, LONG lDefault)
{
    return UCHAR(PrfQueryProfileInt(HINI_USERPROFILE, WTD_NATIONAL_APP, pszKey, lDefault) & 0xFF);
}

void QueryNationalText(PCSZ pszKey, PCSZ pszDefault, CHAR szField[kNationalBytes])
{
    PrfQueryProfileString(HINI_USERPROFILE, WTD_NATIONAL_APP, pszKey, pszDefault, szField, kNationalBytes);
}

void ReadNationalConventions(WTDPANELINST* pInst)
{
    pInst->iTime = QueryNationalInt("iTime", 1);
    QueryNationalText("s1159", "AM", pInst->s1159);
    QueryNationalText("s2359", "PM", pInst->s2359);
    QueryNationalText("sTime", ":", pInst->sTime);
    pInst->iDate = QueryNationalInt("iDate", 2);
    QueryNationalText("sDate", "/", pInst->sDate);
}

// ---------------------------------------------------------------------------
// Formats

void SetFormat(UniChar uniFormat[kFormatUnits], const char16_t* pszFormat)
{
    UniStrcpy(uniFormat, pszFormat);
}

// Owns a string that UniQueryLocaleItem returned.
class QueriedItem {
public:
    QueriedItem(LocaleObject locale, int item)
    {
        if (UniQueryLocaleItem(locale, item, &text_) != ULS_SUCCESS) text_ = nullptr;
    }
    ~QueriedItem() { UniFreeMem(text_); }
    QueriedItem(const QueriedItem&) = delete;
    QueriedItem& operator=(const QueriedItem&) = delete;

    bool Found() const { return text_ != nullptr; }
    bool FoundNonEmpty() const { return text_ && text_[0] != 0; }
    const UniChar* Text() const { return text_; }

private:
    UniChar* text_ = nullptr;
};

// "No seconds display" with the locale's format: its format without the
// seconds, or "%R:%S" when the locale cannot be asked.
void DeriveFormatWithoutSeconds(WTDPANELINST* pInst)
{
    const QueriedItem timeFormat(pInst->locale, LOCI_sTimeFormat);
    const QueriedItem separator(pInst->locale, LOCI_sTime);
    if (!timeFormat.Found() || !separator.Found()) {
        SetFormat(pInst->uniTimeFormat, u"%R:%S");
        return;
    }
    // A format without any seconds field is shown as the locale writes it,
    // not left at whatever the field held before.
    RemoveSecondsField(timeFormat.Text(), separator.Text(), pInst->uniTimeFormat);
}

void ResolveTimeFormat(WTDPANELINST* pInst)
{
    const ULONG fl = pInst->flFlags;
    if (fl & WTDF_TIME_ALT) {
        const QueriedItem alternative(pInst->locale, LOCI_sAltTime);
        SetFormat(pInst->uniTimeFormat, alternative.FoundNonEmpty() ? u"%EX" : u"%X");
    } else if (fl & WTDF_TIME_CUSTOM) {
        if (pInst->uniTimeFormat[0] == 0) SetFormat(pInst->uniTimeFormat, u"%X");
    } else if (!(fl & WTDF_NOSECONDS)) {
        SetFormat(pInst->uniTimeFormat, u"%X");
    } else {
        DeriveFormatWithoutSeconds(pInst);
    }
}

void ResolveDateFormat(WTDPANELINST* pInst)
{
    const ULONG fl = pInst->flFlags;
    if (fl & WTDF_DATE_ALT) {
        const QueriedItem alternative(pInst->locale, LOCI_sAltShortDate);
        SetFormat(pInst->uniDateFormat, alternative.FoundNonEmpty() ? u"%Ex" : u"%x");
    } else if (fl & WTDF_DATE_CUSTOM) {
        if (pInst->uniDateFormat[0] == 0) SetFormat(pInst->uniDateFormat, u"%x");
    } else {
        SetFormat(pInst->uniDateFormat, u"%x");
    }
}

// Copies at most `count` units of a string into out, which has room for
// `room` units, and terminates; returns the units copied.
size_t AppendUnits(UniChar* out, size_t used, size_t room, const UniChar* from, size_t count)
{
    size_t n = 0;
    while (n < count && from[n] != 0 && used + n + 1 < room) {
        out[used + n] = from[n];
        ++n;
    }
    out[used + n] = 0;
    return n;
}

bool IsSpace(UniChar uc)
{
    return uc == u' ' || uc == u'\t' || uc == 0x00A0 || (uc >= 0x2000 && uc <= 0x200A) || uc == 0x202F ||
           uc == 0x205F || uc == 0x3000;
}

// The literal text that directly follows a field up to the next
// conversion, space or end: its unit, if it has one; in units.
size_t UnitAfterField(const UniChar* puniAfter)
{
    size_t n = 0;
    while (puniAfter[n] != 0 && puniAfter[n] != u'%' && !IsSpace(puniAfter[n])) ++n;
    return n;
}

}  // namespace

BOOL RemoveSecondsField(const UniChar* puniFormat, const UniChar* puniSeparator, UniChar uniOut[64])
{
    static const UniChar kSeconds[] = {u'%', u'S', 0};
    uniOut[0] = 0;
    if (!puniFormat) return FALSE;

    UniChar uniKey[kKeySeparatorUnits + 3] = {};
    if (puniSeparator) UniStrncpy(uniKey, puniSeparator, kKeySeparatorUnits);
    UniStrcat(uniKey, kSeconds);

    size_t cchKey = UniStrlen(uniKey);
    const UniChar* pFound = UniStrstr(puniFormat, uniKey);
    if (!pFound) {
        pFound = UniStrstr(puniFormat, kSeconds);
        cchKey = 2;
    }

    // Seconds without a separator before them carry their unit after them
    // ("%S秒"), which must not stay behind alone.
    if (pFound && cchKey == 2) cchKey += UnitAfterField(pFound + cchKey);

    const size_t cchFormat = UniStrlen(puniFormat);
    if (!pFound) {
        AppendUnits(uniOut, 0, kFormatUnits, puniFormat, cchFormat);
        return FALSE;
    }
    const size_t cchBefore = size_t(pFound - puniFormat);
    const size_t used = AppendUnits(uniOut, 0, kFormatUnits, puniFormat, cchBefore);
    AppendUnits(uniOut, used, kFormatUnits, pFound + cchKey, cchFormat - cchBefore - cchKey);
    return TRUE;
}

void RefreshFormats(WTDPANELINST* pInst)
{
    if (!pInst) return;
    ReadNationalConventions(pInst);
    ResolveTimeFormat(pInst);
    ResolveDateFormat(pInst);
}
