// UniStrftime: conversions per locale, the limit, odd formats.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/uni/UniFixture.h"

namespace {

using unitest::ScopedLocale;
using unitest::Text;
using unitest::Ucs;

constexpr UniChar kCanary = 0xBEEF;

class StrftimeTest : public ::testing::Test {
protected:
    void SetUp() override { unitest::RequireLocales(); }
};

struct FormatCase {
    const char* row;
    const char* locale;
    std::u16string format;
    std::u16string text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.row; }

const FormatCase kFormats[] = {
    // The universal locale: ISO forms, English names.
    {"univ date", "univ", u"%x", u"2024-07-04"},
    {"univ time", "univ", u"%X", u"13:05:09"},
    {"univ date and time", "univ", u"%c", u"2024-07-04 13:05:09"},
    {"univ alternative date", "univ", u"%Ex", u"2024-07-04"},
    {"univ alternative time", "univ", u"%EX", u"13:05:09"},
    {"univ alternative date and time", "univ", u"%Ec", u"2024-07-04 13:05:09"},
    {"univ names", "univ", u"%A %a %B %b %p", u"Thursday Thu July Jul PM"},
    {"univ 12-hour clock", "univ", u"%r", u"01:05:09 PM"},
    {"univ alternative digits", "univ", u"%Od.%Om", u"04.07"},
    {"univ escaped percent stays text", "univ", u"%%x", u"%x"},
    {"univ mixed text", "univ", u"[%x] at %H:%M", u"[2024-07-04] at 13:05"},
    {"univ flag", "univ", u"%-d.%-m.", u"4.7."},
    // Installed locales.
    {"German date", "de_DE", u"%x", u"04.07.2024"},
    {"German time", "de_DE", u"%X", u"13:05:09"},
    {"German names", "de_DE", u"%A %B", u"Donnerstag Juli"},
    {"German date and time", "de_DE", u"%c", u"Do 04 Jul 2024 13:05:09 UTC"},
    {"German without era", "de_DE", u"%Ex|%EX", u"04.07.2024|13:05:09"},
    {"German from Latin-1 data", "de_DE.ISO-8859-1", u"%A", u"Donnerstag"},
    {"US time", "en_US", u"%X", u"01:05:09 PM"},
    {"US date", "en_US", u"%x", u"07/04/2024"},
    {"French names", "fr_FR", u"%A %d %B", u"jeudi 04 juillet"},
    {"Japanese era date", "ja_JP", u"%Ex", u"令和06年07月04日"},
    {"Japanese era name and year", "ja_JP", u"%EC|%Ey|%EY", u"令和|06|令和06年"},
    {"Japanese alternative digits", "ja_JP", u"%Oe|%OH", u"四|十三"},
    {"Japanese weekday", "ja_JP", u"%A", u"木曜日"},
    {"Thai era year", "th_TH", u"%Ey", u"2567"},
    {"Thai alternative time", "th_TH", u"%EX", u"13.05.09 น."},
    {"Thai date", "th_TH", u"%x", u"04/07/2567"},
    // Formats as users may type them.
    {"lone percent at the end", "univ", u"abc%", u"abc%"},
    {"unknown conversion", "univ", u"%Q", u"%Q"},
    {"modifier at the end", "univ", u"%E", u"%E"},
    {"modifier on unknown", "univ", u"%Eq", u"%Eq"},
    {"text only", "de_DE", u"Uhr", u"Uhr"},
    // UCS-2 in and out.
    {"character beyond the BMP", "univ", u"\U0001F600 %Y", u"\uFFFD 2024"},
    {"lone surrogate", "univ", std::u16string(1, char16_t(0xDC00)) + u"%d", u"\uFFFD04"},
};

class StrftimeFormatTest : public StrftimeTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(StrftimeFormatTest, FormatsAsTheLocaleDoes)
{
    const FormatCase& c = GetParam();
    ScopedLocale locale(c.locale);
    ASSERT_EQ(locale.result(), ULS_SUCCESS);
    const struct tm t = unitest::SampleTime();
    std::vector<UniChar> buffer(128, kCanary);
    const size_t n = UniStrftime(locale.get(), buffer.data(), 127, Ucs(c.format).data(), &t);
    EXPECT_EQ(Text(buffer.data()), c.text);
    EXPECT_EQ(n, c.text.size());
    EXPECT_EQ(buffer[127], kCanary);
}

INSTANTIATE_TEST_SUITE_P(Rows, StrftimeFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return unitest::RowName(info.param.row); });

// ---------------------------------------------------------------------------
// The limit counts the terminator; a text that does not fit is cut

struct LimitCase {
    const char* row;
    size_t maxsize;
    size_t written;
};

// "univ" %c is 19 units.
const LimitCase kLimits[] = {
    {"room to spare", 40, 19}, {"exact fit", 20, 19},   {"one unit short: cut", 19, 18},
    {"far too small: cut", 5, 4}, {"terminator only", 1, 0},
};

TEST_F(StrftimeTest, StaysTerminatedWithinItsLimit)
{
    ScopedLocale locale("univ");
    const struct tm t = unitest::SampleTime();
    const std::u16string whole = u"2024-07-04 13:05:09";
    for (const LimitCase& c : kLimits) {
        SCOPED_TRACE(c.row);
        std::vector<UniChar> buffer(64, kCanary);
        EXPECT_EQ(UniStrftime(locale.get(), buffer.data(), c.maxsize, u"%c", &t), c.written);
        EXPECT_EQ(Text(buffer.data()), whole.substr(0, c.written));
        for (size_t i = c.maxsize; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kCanary) << i;
    }
}

TEST_F(StrftimeTest, CutsALongTextBetweenCharacters)
{
    const struct {
        const char* row;
        const char* locale;
        std::u16string format;
        size_t maxsize;
        std::u16string text;
    } rows[] = {
        {"names in a wide script", "ja_JP", u"%A%A", 5, u"木曜日木"},
        {"a character beyond the BMP is one unit", "univ", u"ab\U0001F600cd", 4, u"ab\uFFFD"},
        {"text after a conversion", "de_DE", u"%A, der %d.", 12, u"Donnerstag,"},
        {"lone percent at the end", "univ", u"abcd%", 4, u"abc"},
        {"empty text is no cut", "de_DE", u"%p", 8, u""},
        {"text beyond the formatting bound gives nothing", "univ", u"%70000Y", 64, u""},
    };
    const struct tm t = unitest::SampleTime();
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        ScopedLocale locale(c.locale);
        ASSERT_EQ(locale.result(), ULS_SUCCESS);
        std::vector<UniChar> buffer(c.maxsize + 1, kCanary);
        EXPECT_EQ(UniStrftime(locale.get(), buffer.data(), c.maxsize, Ucs(c.format).data(), &t), c.text.size());
        EXPECT_EQ(Text(buffer.data()), c.text);
        EXPECT_EQ(buffer[c.maxsize], kCanary);
    }
}

TEST_F(StrftimeTest, ZeroLimitWritesNothing)
{
    ScopedLocale locale("univ");
    const struct tm t = unitest::SampleTime();
    UniChar buffer[2] = {kCanary, kCanary};
    EXPECT_EQ(UniStrftime(locale.get(), buffer, 0, u"%c", &t), 0u);
    EXPECT_EQ(buffer[0], kCanary);
}

TEST_F(StrftimeTest, BadArgumentsGiveAnEmptyText)
{
    ScopedLocale locale("univ");
    LocaleObject released = nullptr;
    ASSERT_EQ(UniCreateLocaleObject(UNI_MBS_STRING_POINTER, "univ", &released), ULS_SUCCESS);
    ASSERT_EQ(UniFreeLocaleObject(released), ULS_SUCCESS);
    const struct tm t = unitest::SampleTime();

    const struct {
        const char* row;
        LocaleObject locale;
        const char16_t* format;
        const struct tm* time;
    } rows[] = {
        {"null locale", nullptr, u"%c", &t},
        {"released locale", released, u"%c", &t},
        {"null format", locale.get(), nullptr, &t},
        {"null time", locale.get(), u"%c", nullptr},
        {"empty format", locale.get(), u"", &t},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        UniChar buffer[8] = {kCanary};
        EXPECT_EQ(UniStrftime(c.locale, buffer, 8, c.format, c.time), 0u);
        EXPECT_EQ(buffer[0], 0);
    }
    EXPECT_EQ(UniStrftime(locale.get(), nullptr, 8, u"%c", &t), 0u);
}

// A time whose fields a caller left out of range, as from arithmetic that
// was never normalized: no name table is read outside its bounds.
struct tm OutOfRangeTime()
{
    struct tm t = unitest::SampleTime();
    t.tm_mon = 40;
    t.tm_wday = -3;
    t.tm_yday = 9999;
    t.tm_hour = 99;
    t.tm_zone = nullptr;
    return t;
}

// Every conversion letter, with and without modifiers, flags and widths, of
// a sample time and of one out of range, into every small limit: the text
// never runs past its limit and is always terminated within it.
TEST_F(StrftimeTest, AnyFormatStaysWithinAnyLimit)
{
    const struct {
        const char* row;
        struct tm time;
    } times[] = {{"sample time", unitest::SampleTime()}, {"fields out of range", OutOfRangeTime()}};
    for (const auto& [row, t] : times) {
        SCOPED_TRACE(row);
        for (const char* name : {"univ", "de_DE", "ja_JP", "th_TH"}) {
            ScopedLocale locale(name);
            ASSERT_EQ(locale.result(), ULS_SUCCESS);
            for (const std::u16string prefix : {u"", u"E", u"O", u"-", u"_10", u"^#", u"099"}) {
                for (char16_t letter = 0x20; letter < 0x7F; ++letter) {
                    const std::u16string format = u"%" + prefix + letter;
                    for (size_t maxsize = 1; maxsize <= 24; ++maxsize) {
                        std::vector<UniChar> buffer(maxsize + 4, kCanary);
                        const size_t n = UniStrftime(locale.get(), buffer.data(), maxsize, Ucs(format).data(), &t);
                        ASSERT_LT(n, maxsize);
                        ASSERT_EQ(buffer[n], 0);
                        ASSERT_EQ(UniStrlen(buffer.data()), n);
                        for (size_t i = maxsize; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kCanary);
                    }
                }
            }
        }
        // All of them at once, into a limit they fit.
        ScopedLocale locale("de_DE");
        UniChar buffer[128];
        const size_t n =
            UniStrftime(locale.get(), buffer, 128, u"%a %A %b %B %p %I %j %U %W %V %G %Z %c %x %X %Ex %EX", &t);
        EXPECT_LE(n, 127u);
        EXPECT_EQ(UniStrlen(buffer), n);
    }
}

}  // namespace
