// Locale objects over glibc locales, their items and time formatting.
#include <langinfo.h>
#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/uni/LocaleLoad.h"
#include "platform/uni/UniInternal.h"
#include "platform/uni/unidef.h"

struct UniLocaleObject_ {
    uni_detail::LocaleHandle loc;
    bool universal;   // "univ": the C locale's names with ISO formats
};

namespace uni_detail {

char* MallocCopy(const std::string& s)
{
    auto* copy = static_cast<char*>(std::malloc(s.size() + 1));
    if (copy) std::memcpy(copy, s.c_str(), s.size() + 1);
    return copy;
}

UniChar* MallocUcs2Copy(const std::wstring& s)
{
    auto* copy = static_cast<UniChar*>(std::malloc((s.size() + 1) * sizeof(UniChar)));
    if (!copy) return nullptr;
    for (size_t i = 0; i < s.size(); ++i) copy[i] = ToUcs2Unit(s[i]);
    copy[s.size()] = 0;
    return copy;
}

}  // namespace uni_detail

namespace {

using uni_detail::LocaleHandle;

constexpr const wchar_t* kUnivDate = L"%Y-%m-%d";
constexpr const wchar_t* kUnivTime = L"%H:%M:%S";
constexpr const wchar_t* kUnivDateTime = L"%Y-%m-%d %H:%M:%S";
constexpr const wchar_t* kPlainAmPm = L"%I:%M:%S %p";

// Keeps formatting buffers bounded whatever a format asks for.
constexpr size_t kMaxFormattedUnits = 65536;

uni_detail::ObjectTable<UniLocaleObject_>& Objects()
{
    static uni_detail::ObjectTable<UniLocaleObject_> table;
    return table;
}

bool IsUnivName(const std::string& name)
{
    if (name.size() != 4) return false;
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower == "univ";
}

// ---------------------------------------------------------------------------
// strftime conversions

// One conversion "%[flags][width][E|O]letter" as it stands in a format.
struct Conversion {
    size_t end;         // index just past it
    bool plain;         // no flags and no width
    wchar_t modifier;   // 'E', 'O' or 0
    wchar_t letter;     // 0 when the format ends inside it
};

// Takes a format and the index of a '%'; returns the conversion there.
Conversion ReadConversion(const std::wstring& format, size_t percent)
{
    Conversion c{percent + 1, true, 0, 0};
    while (c.end < format.size() && std::wcschr(L"_-0^#", format[c.end]) && format[c.end] != 0) {
        c.plain = false;
        ++c.end;
    }
    while (c.end < format.size() && format[c.end] >= L'0' && format[c.end] <= L'9') {
        c.plain = false;
        ++c.end;
    }
    if (c.end < format.size() && (format[c.end] == L'E' || format[c.end] == L'O')) c.modifier = format[c.end++];
    if (c.end < format.size()) c.letter = format[c.end++];
    return c;
}

// Rewrites each conversion for which `replace` answers text, copying the
// rest of the format as written.
template <class Replace>
std::wstring RewriteConversions(const std::wstring& format, Replace replace)
{
    std::wstring out;
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != L'%') {
            out.push_back(format[i++]);
            continue;
        }
        const Conversion c = ReadConversion(format, i);
        if (const std::optional<std::wstring> text = replace(c)) out += *text;
        else out.append(format, i, c.end - i);
        i = c.end;
    }
    return out;
}

// "univ" takes ISO forms for the date and time conversions; the locale
// underneath is "C", which has no era, so the E forms mean the same.
std::wstring UniversalFormat(const std::wstring& format)
{
    return RewriteConversions(format, [](const Conversion& c) -> std::optional<std::wstring> {
        if (c.modifier == L'O') return std::nullopt;
        switch (c.letter) {
        case L'x': return kUnivDate;
        case L'X': return kUnivTime;
        case L'c': return kUnivDateTime;
        default: return std::nullopt;
        }
    });
}

// Writes out %T, %R and %r, so that a caller looking for "%S" finds it.
std::wstring ExpandShorthands(const std::wstring& format, const std::wstring& amPmFormat)
{
    return RewriteConversions(format, [&](const Conversion& c) -> std::optional<std::wstring> {
        if (!c.plain || c.modifier) return std::nullopt;
        switch (c.letter) {
        case L'T': return std::wstring(L"%H:%M:%S");
        case L'R': return std::wstring(L"%H:%M");
        case L'r': return amPmFormat;
        default: return std::nullopt;
        }
    });
}

// Takes a format; returns the literal text between its first two
// conversions ("%%" counting as text), or "" when it has fewer than two.
std::wstring SeparatorOf(const std::wstring& format)
{
    size_t i = format.find(L'%');
    while (i != std::wstring::npos && i + 1 < format.size() && format[i + 1] == L'%') i = format.find(L'%', i + 2);
    if (i == std::wstring::npos) return {};
    i = ReadConversion(format, i).end;
    std::wstring text;
    while (i < format.size()) {
        if (format[i] != L'%') {
            text.push_back(format[i++]);
        } else if (i + 1 < format.size() && format[i + 1] == L'%') {
            text.push_back(L'%');
            i += 2;
        } else {
            return text;
        }
    }
    return {};
}

// ---------------------------------------------------------------------------
// Locale items

const wchar_t* WideInfo(nl_item item, locale_t loc)
{
    // glibc answers its wide LC_TIME items as wchar_t strings.
    return reinterpret_cast<const wchar_t*>(nl_langinfo_l(item, loc));
}

// A multibyte item read in the locale's own character set.
std::optional<std::wstring> NarrowInfo(nl_item item, locale_t loc)
{
    const char* text = nl_langinfo_l(item, loc);
    if (!text) return std::wstring();
    const locale_t previous = uselocale(loc);
    std::mbstate_t state{};
    const char* cursor = text;
    std::wstring out(std::strlen(text), L'\0');
    const size_t n = mbsrtowcs(out.data(), &cursor, out.size(), &state);
    uselocale(previous);
    if (n == static_cast<size_t>(-1)) return std::nullopt;
    out.resize(n);
    return out;
}

std::wstring AmPmFormat(const UniLocaleObject_& object)
{
    const std::wstring ampm = WideInfo(_NL_WT_FMT_AMPM, object.loc.get());
    // glibc's %r falls back to this form where the locale leaves it empty.
    return ExpandShorthands(ampm.empty() ? kPlainAmPm : ampm, kPlainAmPm);
}

std::wstring FormatItem(const UniLocaleObject_& object, nl_item item)
{
    if (object.universal) {
        if (item == _NL_WD_FMT) return kUnivDate;
        if (item == _NL_WT_FMT) return kUnivTime;
        if (item == _NL_WD_T_FMT) return kUnivDateTime;
    }
    const std::wstring ampm = AmPmFormat(object);
    if (item == _NL_WT_FMT_AMPM) return ampm;
    return ExpandShorthands(WideInfo(item, object.loc.get()), ampm);
}

std::optional<std::wstring> LocaleItemText(const UniLocaleObject_& object, LocaleItem item)
{
    const locale_t loc = object.loc.get();
    if (item >= LOCI_sAbbrevDayName7 && item < LOCI_sAbbrevDayName7 + 7)
        return WideInfo(static_cast<nl_item>(_NL_WABDAY_1 + (item - LOCI_sAbbrevDayName7)), loc);
    if (item >= LOCI_sDayName7 && item < LOCI_sDayName7 + 7)
        return WideInfo(static_cast<nl_item>(_NL_WDAY_1 + (item - LOCI_sDayName7)), loc);
    if (item >= LOCI_sAbbrevMonthName1 && item < LOCI_sAbbrevMonthName1 + 12)
        return WideInfo(static_cast<nl_item>(_NL_WABMON_1 + (item - LOCI_sAbbrevMonthName1)), loc);
    if (item >= LOCI_sMonthName1 && item < LOCI_sMonthName1 + 12)
        return WideInfo(static_cast<nl_item>(_NL_WMON_1 + (item - LOCI_sMonthName1)), loc);
    switch (item) {
    case LOCI_sDateTime: return FormatItem(object, _NL_WD_T_FMT);
    case LOCI_sShortDate: return FormatItem(object, _NL_WD_FMT);
    case LOCI_sTimeFormat: return FormatItem(object, _NL_WT_FMT);
    case LOCI_sTimeMark: return FormatItem(object, _NL_WT_FMT_AMPM);
    case LOCI_sAltShortDate: return FormatItem(object, _NL_WERA_D_FMT);
    case LOCI_sAltDateTime: return FormatItem(object, _NL_WERA_D_T_FMT);
    case LOCI_sAltTime: return FormatItem(object, _NL_WERA_T_FMT);
    case LOCI_sDate: return SeparatorOf(FormatItem(object, _NL_WD_FMT));
    case LOCI_sTime: return SeparatorOf(FormatItem(object, _NL_WT_FMT));
    case LOCI_s1159: return WideInfo(_NL_WAM_STR, loc);
    case LOCI_s2359: return WideInfo(_NL_WPM_STR, loc);
    case LOCI_sDecimal: return NarrowInfo(RADIXCHAR, loc);
    case LOCI_sThousand: return NarrowInfo(THOUSEP, loc);
    case LOCI_sCodeSet: return NarrowInfo(CODESET, loc);
    case LOCI_sEra: return NarrowInfo(ERA, loc);
    case LOCI_sYesExpr: return NarrowInfo(YESEXPR, loc);
    case LOCI_sNoExpr: return NarrowInfo(NOEXPR, loc);
    default: return std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// Names

std::optional<int> GlibcCategory(int category)
{
    switch (category) {
    case UNI_LC_COLLATE: return LC_COLLATE;
    case UNI_LC_CTYPE: return LC_CTYPE;
    case UNI_LC_NUMERIC: return LC_NUMERIC;
    case UNI_LC_MONETARY: return LC_MONETARY;
    case UNI_LC_TIME: return LC_TIME;
    case UNI_LC_MESSAGES: return LC_MESSAGES;
    default: return std::nullopt;
    }
}

std::string CategoryName(const UniLocaleObject_& object, int glibcCategory)
{
    if (object.universal) return "univ";
    const char* name = nl_langinfo_l(_NL_LOCALE_NAME(glibcCategory), object.loc.get());
    return name ? name : "C";
}

// All categories of an object share one name except for "" in a mixed
// environment; the time category is the one this service formats with.
std::optional<std::string> QueriedName(const UniLocaleObject_& object, int category)
{
    if (category == UNI_LC_ALL) return CategoryName(object, LC_TIME);
    const auto glibc = GlibcCategory(category);
    if (!glibc) return std::nullopt;
    return CategoryName(object, *glibc);
}

// Takes a locale name passed as char* or UniChar*; returns it as bytes, or
// nothing for another kind of name or a UCS-2 name that is not ASCII.
std::optional<std::string> SpecToName(int specType, const void* localeName)
{
    if (!localeName) return std::nullopt;
    if (specType == UNI_MBS_STRING_POINTER) return std::string(static_cast<const char*>(localeName));
    if (specType != UNI_UCS_STRING_POINTER) return std::nullopt;
    std::string name;
    for (const UniChar* u = static_cast<const UniChar*>(localeName); *u; ++u) {
        if (*u > 0x7F || name.size() > 255) return std::nullopt;
        name.push_back(static_cast<char>(*u));
    }
    return name;
}

std::unique_ptr<UniLocaleObject_> OpenLocale(const std::string& name)
{
    if (name.empty()) return std::unique_ptr<UniLocaleObject_>(new UniLocaleObject_{uni_detail::LoadEnvironmentLocale(), false});
    if (IsUnivName(name))
        return std::unique_ptr<UniLocaleObject_>(
            new UniLocaleObject_{LocaleHandle(newlocale(LC_ALL_MASK, "C", locale_t{})), true});
    return std::unique_ptr<UniLocaleObject_>(new UniLocaleObject_{uni_detail::LoadNamedLocale(name), false});
}

// wcsftime_l answers 0 for an empty text and for one that does not fit
// alike; a mark after the format tells the two apart. Nothing in a format
// reads it as part of a conversion, so it always comes out last.
constexpr wchar_t kEndMark = L'\x01';

// Takes a format; returns its whole text on the locale, or nothing when the
// text is longer than kMaxFormattedUnits.
std::optional<std::wstring> WholeText(const std::wstring& format, const struct tm* time, locale_t loc)
{
    const std::wstring marked = format + kEndMark;
    for (size_t room = 256; room <= kMaxFormattedUnits; room *= 2) {
        std::vector<wchar_t> wide(room);
        const size_t n = wcsftime_l(wide.data(), wide.size(), marked.c_str(), time, loc);
        if (n == 0) continue;
        return std::wstring(wide.data(), wide[n - 1] == kEndMark ? n - 1 : n);
    }
    return std::nullopt;
}

template <class Unit>
size_t Strftime(LocaleObject locale, UniChar* ucs, size_t maxsize, const Unit* format, const struct tm* time)
{
    if (!ucs || maxsize == 0) return 0;
    ucs[0] = 0;
    UniLocaleObject_* object = Objects().Find(locale);
    if (!object || !format || !time) return 0;
    try {
        std::wstring wideFormat = uni_detail::DecodeUcs2(format);
        if (object->universal) wideFormat = UniversalFormat(wideFormat);
        const std::optional<std::wstring> text = WholeText(wideFormat, time, object->loc.get());
        if (!text) return 0;
        // One character becomes one code unit, so a cut after any unit falls
        // between two characters.
        const size_t n = std::min(text->size(), maxsize - 1);
        for (size_t i = 0; i < n; ++i) ucs[i] = uni_detail::ToUcs2Unit((*text)[i]);
        ucs[n] = 0;
        return n;
    } catch (...) {
        ucs[0] = 0;
        return 0;
    }
}

}  // namespace

int UniCreateLocaleObject(int locale_spec_type, const void* locale_spec, LocaleObject* locale_addr)
{
    if (!locale_addr) return ULS_INVALID;
    *locale_addr = nullptr;
    if (locale_spec_type == UNI_TOKEN_POINTER) return ULS_UNSUPPORTED;
    try {
        const std::optional<std::string> name = SpecToName(locale_spec_type, locale_spec);
        if (!name) return ULS_INVALID;
        if (!name->empty() && !uni_detail::IsAcceptableLocaleName(*name)) return ULS_UNSUPPORTED;
        auto object = OpenLocale(*name);
        if (!object->loc) return ULS_UNSUPPORTED;
        *locale_addr = Objects().Add(std::move(object));
        return ULS_SUCCESS;
    } catch (...) {
        return ULS_NOMEMORY;
    }
}

int UniFreeLocaleObject(LocaleObject locale)
{
    return Objects().Remove(locale) ? ULS_SUCCESS : ULS_BADOBJECT;
}

int UniQueryLocaleObject(LocaleObject locale, int category, int locale_spec_type, void** locale_name)
{
    if (!locale_name) return ULS_INVALID;
    *locale_name = nullptr;
    const UniLocaleObject_* object = Objects().Find(locale);
    if (!object) return ULS_BADOBJECT;
    if (locale_spec_type != UNI_MBS_STRING_POINTER && locale_spec_type != UNI_UCS_STRING_POINTER)
        return ULS_UNSUPPORTED;
    try {
        const std::optional<std::string> name = QueriedName(*object, category);
        if (!name) return ULS_INVALID;
        if (locale_spec_type == UNI_MBS_STRING_POINTER) *locale_name = uni_detail::MallocCopy(*name);
        else *locale_name = uni_detail::MallocUcs2Copy(std::wstring(name->begin(), name->end()));
        return *locale_name ? ULS_SUCCESS : ULS_NOMEMORY;
    } catch (...) {
        return ULS_NOMEMORY;
    }
}

int UniQueryLocaleItem(LocaleObject locale, LocaleItem item, UniChar** info_item)
{
    if (!info_item) return ULS_INVALID;
    *info_item = nullptr;
    const UniLocaleObject_* object = Objects().Find(locale);
    if (!object) return ULS_BADOBJECT;
    try {
        const std::optional<std::wstring> text = LocaleItemText(*object, item);
        if (!text) return ULS_INVALID;
        *info_item = uni_detail::MallocUcs2Copy(*text);
        return *info_item ? ULS_SUCCESS : ULS_NOMEMORY;
    } catch (...) {
        return ULS_NOMEMORY;
    }
}

int UniFreeMem(void* memory)
{
    std::free(memory);
    return ULS_SUCCESS;
}

int UniStrcoll(LocaleObject locale, const UniChar* ucs1, const UniChar* ucs2)
{
    UniLocaleObject_* object = Objects().Find(locale);
    if (!object || !object->loc) return UniStrcmp(ucs1, ucs2);
    try {
        return wcscoll_l(uni_detail::DecodeUcs2(ucs1).c_str(), uni_detail::DecodeUcs2(ucs2).c_str(), object->loc.get());
    } catch (...) {
        return UniStrcmp(ucs1, ucs2);
    }
}

size_t UniStrftime(LocaleObject locale, UniChar* ucs, size_t maxsize, const UniChar* format,
                   const struct tm* time_ptr)
{
    return Strftime(locale, ucs, maxsize, format, time_ptr);
}

size_t UniStrftime(LocaleObject locale, UniChar* ucs, size_t maxsize, const char16_t* format,
                   const struct tm* time_ptr)
{
    return Strftime(locale, ucs, maxsize, format, time_ptr);
}
