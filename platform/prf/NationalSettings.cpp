// The user profile's application PM_Default_National, answered from the
// time conventions (LC_TIME) of a glibc locale.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <climits>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/prf/NationalSeparators.h"
#include "platform/prf/pmshl.h"

namespace {

constexpr std::string_view kNationalApp = "PM_Default_National";
constexpr const char* kAsciiCodeSet = "ANSI_X3.4-1968";
// What glibc's %r means where a locale leaves its 12-hour format empty.
constexpr const wchar_t* kPlainAmPmFormat = L"%I:%M:%S %p";

struct LocaleDeleter {
    void operator()(locale_t loc) const { freelocale(loc); }
};
using LocalePtr = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

LocalePtr LoadLocale(int mask, const char* name)
{
    return LocalePtr(newlocale(mask, name, locale_t{}));
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (IsOpen()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// ---------------------------------------------------------------------------
// Formats

// One strftime conversion "%[flags][width][E|O]letter" within a format.
struct Conversion {
    size_t begin;     // index of its '%'
    size_t end;       // index just past it
    wchar_t letter;   // 0 when the format ends inside it
};

// Takes a format and the index of a '%'; returns the conversion there.
Conversion ReadConversion(std::wstring_view format, size_t percent)
{
    size_t i = percent + 1;
    while (i < format.size() && std::wcschr(L"_-0^#", format[i]) && format[i] != 0) ++i;
    while (i < format.size() && format[i] >= L'0' && format[i] <= L'9') ++i;
    if (i < format.size() && (format[i] == L'E' || format[i] == L'O')) ++i;
    const wchar_t letter = i < format.size() ? format[i++] : 0;
    return {percent, i, letter};
}

// Takes a format and an index; returns the next conversion from there on
// ("%%" is text, not a conversion), or nothing.
std::optional<Conversion> NextConversion(std::wstring_view format, size_t from)
{
    for (size_t i = format.find(L'%', from); i != std::wstring_view::npos; i = format.find(L'%', i)) {
        const Conversion c = ReadConversion(format, i);
        if (c.letter != L'%') return c;
        i = c.end;
    }
    return std::nullopt;
}

// Writes out %T, %R, %D and %r, whose fields the rules below look at.
std::wstring ExpandShorthands(std::wstring_view format, std::wstring_view amPmFormat)
{
    std::wstring out;
    size_t copied = 0;
    for (auto c = NextConversion(format, 0); c; c = NextConversion(format, c->end)) {
        const wchar_t* expansion = nullptr;
        switch (c->letter) {
        case L'T': expansion = L"%H:%M:%S"; break;
        case L'R': expansion = L"%H:%M"; break;
        case L'D': expansion = L"%m/%d/%y"; break;
        case L'r': break;
        default: continue;
        }
        out.append(format, copied, c->begin - copied);
        out += expansion ? std::wstring_view(expansion) : amPmFormat;
        copied = c->end;
    }
    out.append(format, copied);
    return out;
}

bool IsTimeField(wchar_t letter)
{
    return std::wcschr(L"HIklMS", letter) && letter != 0;
}

bool IsDateField(wchar_t letter)
{
    return std::wcschr(L"deCmbBhyYG", letter) && letter != 0;
}

// Punctuation and spaces by Unicode's classes, whatever the environment's
// character set; ASCII's where the system lacks C.UTF-8.
bool IsSeparatorText(std::wstring_view text)
{
    static const LocalePtr unicode = LoadLocale(LC_CTYPE_MASK, "C.UTF-8");
    static const LocalePtr ascii = LoadLocale(LC_CTYPE_MASK, "C");
    const locale_t classes = unicode ? unicode.get() : ascii.get();
    if (text.empty() || !classes) return false;
    for (const wchar_t c : text) {
        const auto wc = static_cast<wint_t>(c);
        if (!iswpunct_l(wc, classes) && !iswspace_l(wc, classes)) return false;
    }
    return true;
}

// Takes a format and which conversions are fields; returns the literal text
// between each two neighbouring fields ("%%" read as "%") when it is the same
// text of punctuation or spaces everywhere, else nothing. Units such as the
// Japanese 時 and 分 stand between fields too, but they are no separator.
std::optional<std::wstring> SeparatorOf(std::wstring_view format, bool (*isField)(wchar_t))
{
    std::optional<std::wstring> separator;
    bool afterField = false;    // a field came before this point
    bool interrupted = false;   // ... and another conversion since
    std::wstring text;          // the literal text since the last field
    size_t i = 0;
    for (auto c = NextConversion(format, 0); c; c = NextConversion(format, c->end)) {
        for (; i < c->begin; ++i) {
            text.push_back(format[i]);
            if (format[i] == L'%') ++i;  // the second '%' of "%%"
        }
        i = c->end;
        if (!isField(c->letter)) {
            interrupted = afterField;
            continue;
        }
        if (afterField) {
            if (interrupted || (separator && *separator != text)) return std::nullopt;
            separator = text;
        }
        afterField = true;
        interrupted = false;
        text.clear();
    }
    if (!separator || !IsSeparatorText(*separator)) return std::nullopt;
    return separator;
}

// Takes a time format; returns 0 when its hour is on the 12-hour clock, 1
// when on the 24-hour clock, nothing when it shows no hour.
std::optional<int> ClockOf(std::wstring_view timeFormat)
{
    for (auto c = NextConversion(timeFormat, 0); c; c = NextConversion(timeFormat, c->end)) {
        if (c->letter == L'I' || c->letter == L'l') return 0;
        if (c->letter == L'H' || c->letter == L'k') return 1;
    }
    return std::nullopt;
}

// Takes a date format; returns 0 when the month comes first, 1 for the day,
// 2 for the year, nothing when it has none of them.
std::optional<int> DateOrderOf(std::wstring_view dateFormat)
{
    for (auto c = NextConversion(dateFormat, 0); c; c = NextConversion(dateFormat, c->end)) {
        switch (c->letter) {
        case L'm': case L'b': case L'B': case L'h': return 0;
        case L'd': case L'e': return 1;
        case L'y': case L'Y': case L'C': case L'G': return 2;
        default: break;
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Values

// The display code page: the LC_CTYPE code set of the environment's locale.
std::string DisplayCodeSet()
{
    LocalePtr ctype = LoadLocale(LC_CTYPE_MASK, "");
    const char* codeset = ctype ? nl_langinfo_l(CODESET, ctype.get()) : nullptr;
    return codeset && *codeset ? codeset : kAsciiCodeSet;
}

// Takes wide text; returns it in the display code page, or nothing when the
// code page lacks one of its characters.
std::optional<std::string> ToDisplayText(const std::wstring& text)
{
    Iconv cd(DisplayCodeSet().c_str(), "WCHAR_T");
    if (!cd.IsOpen()) return std::nullopt;
    std::string out(text.size() * MB_LEN_MAX + 1, '\0');
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data()));
    size_t inLeft = text.size() * sizeof(wchar_t);
    char* outPtr = out.data();
    size_t outLeft = out.size();
    constexpr size_t kFailed = static_cast<size_t>(-1);
    if (iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) == kFailed) return std::nullopt;
    if (iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft) == kFailed) return std::nullopt;  // a final shift
    out.resize(out.size() - outLeft);
    return out;
}

// The stored forms, as PrfWriteProfileString would write them.
std::string StoredText(std::string text)
{
    text.push_back('\0');
    return text;
}

std::string StoredInt(int value)
{
    return StoredText(std::to_string(value));
}

std::optional<std::string> StoredDisplayText(const std::optional<std::wstring>& text)
{
    if (!text) return std::nullopt;
    std::optional<std::string> display = ToDisplayText(*text);
    if (!display) return std::nullopt;
    return StoredText(std::move(*display));
}

// An AM or PM text; an empty one tells nothing.
std::optional<std::string> StoredSuffix(const wchar_t* text)
{
    if (!text || !*text) return std::nullopt;
    return StoredDisplayText(std::wstring(text));
}

const wchar_t* WideInfo(nl_item item, locale_t loc)
{
    // glibc answers its wide LC_TIME items as wchar_t strings.
    return reinterpret_cast<const wchar_t*>(nl_langinfo_l(item, loc));
}

std::wstring TimeFormat(locale_t loc)
{
    const wchar_t* ampm = WideInfo(_NL_WT_FMT_AMPM, loc);
    const std::wstring amPmFormat = ampm && *ampm ? ampm : kPlainAmPmFormat;
    const wchar_t* format = WideInfo(_NL_WT_FMT, loc);
    return ExpandShorthands(format ? format : L"", amPmFormat);
}

std::wstring DateFormat(locale_t loc)
{
    const wchar_t* format = WideInfo(_NL_WD_FMT, loc);
    return ExpandShorthands(format ? format : L"", kPlainAmPmFormat);
}

// Takes a key of PM_Default_National; returns its stored value from the
// locale, or nothing for a key the locale cannot tell or does not know.
std::optional<std::string> NationalValue(locale_t loc, std::string_view key)
{
    if (key == "iTime") {
        const std::optional<int> clock = ClockOf(TimeFormat(loc));
        return clock ? std::optional(StoredInt(*clock)) : std::nullopt;
    }
    if (key == "iDate") {
        const std::optional<int> order = DateOrderOf(DateFormat(loc));
        return order ? std::optional(StoredInt(*order)) : std::nullopt;
    }
    if (key == "s1159") return StoredSuffix(WideInfo(_NL_WAM_STR, loc));
    if (key == "s2359") return StoredSuffix(WideInfo(_NL_WPM_STR, loc));
    if (key == "sTime") return StoredDisplayText(prf_detail::TimeSeparatorOf(TimeFormat(loc)));
    if (key == "sDate") return StoredDisplayText(prf_detail::DateSeparatorOf(DateFormat(loc)));
    return std::nullopt;
}

}  // namespace

namespace prf_detail {

std::wstring TimeSeparatorOf(std::wstring_view timeFormat)
{
    return SeparatorOf(timeFormat, IsTimeField).value_or(L":");
}

std::wstring DateSeparatorOf(std::wstring_view dateFormat)
{
    return SeparatorOf(dateFormat, IsDateField).value_or(L"/");
}

}  // namespace prf_detail

PrfUserValueProvider PrfNationalSettingsProvider(PCSZ pszLocale)
{
    // The locale is loaded per query, so a changed environment shows at the
    // next read, as a changed system profile would.
    return [name = std::string(pszLocale ? pszLocale : "")](std::string_view app,
                                                           std::string_view key) -> std::optional<std::string> {
        if (app != kNationalApp) return std::nullopt;
        LocalePtr loc = LoadLocale(LC_TIME_MASK, name.c_str());
        if (!loc) return std::nullopt;
        return NationalValue(loc.get(), key);
    };
}
