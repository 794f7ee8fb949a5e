// The UCS-2 string functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/uni/UniFixture.h"

namespace {

using unitest::Text;
using unitest::Ucs;

constexpr UniChar kCanary = 0xBEEF;

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(UniStringTest, StrstrFindsTheFirstOccurrence)
{
    const struct {
        const char* row;
        std::u16string haystack;
        std::u16string needle;
        int index;   // -1: not found
    } rows[] = {
        {"first of several", u"%H:%M:%S", u":%", 2},
        {"separator and seconds", u"%H.%M.%S", u":%S", -1},
        {"seconds alone", u"%H.%M.%S", u"%S", 6},
        {"at the start", u"%S%M", u"%S", 0},
        {"at the end", u"ab%S", u"%S", 2},
        {"after a partial match", u"aab", u"ab", 1},
        {"needle longer than haystack", u"%S", u"%S:", -1},
        {"empty needle", u"abc", u"", 0},
        {"empty haystack", u"", u"a", -1},
        {"units above ASCII", u"12時05分", u"分", 5},
        {"high units compare whole", u"\u0141", u"\u0041", -1},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        const std::vector<UniChar> haystack = Ucs(c.haystack);
        const std::vector<UniChar> needle = Ucs(c.needle);
        const UniChar* found = UniStrstr(haystack.data(), needle.data());
        EXPECT_EQ(found ? found - haystack.data() : -1, c.index);
        EXPECT_EQ(UniStrstr(haystack.data(), c.needle.c_str()), found);
    }
}

TEST(UniStringTest, StrcmpOrdersByUnsignedUnits)
{
    const struct {
        const char* row;
        std::u16string a;
        std::u16string b;
        int sign;
    } rows[] = {
        {"equal", u"13:05", u"13:05", 0},
        {"both empty", u"", u"", 0},
        {"prefix is less", u"13:0", u"13:05", -1},
        {"longer is greater", u"13:05", u"13:0", 1},
        {"differ in the last unit", u"13:05", u"13:06", -1},
        {"units above 0x7FFF are greater", u"\uFFFD", u"a", 1},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Sign(UniStrcmp(Ucs(c.a).data(), Ucs(c.b).data())), c.sign);
        EXPECT_EQ(Sign(UniStrcmp(Ucs(c.a).data(), c.b.c_str())), c.sign);
        EXPECT_EQ(Sign(UniStrncmp(Ucs(c.a).data(), Ucs(c.b).data(), 64)), c.sign);
    }
    EXPECT_EQ(UniStrncmp(Ucs(u"13:05").data(), u"13:06", 4), 0);
    EXPECT_EQ(UniStrncmp(Ucs(u"a").data(), u"b", 0), 0);
}

TEST(UniStringTest, StrncpyPadsAndDoesNotTerminateALongSource)
{
    const struct {
        const char* row;
        std::u16string source;
        size_t n;
        std::vector<UniChar> expected;   // the first n units
    } rows[] = {
        {"short source is padded", u"ab", 5, {'a', 'b', 0, 0, 0}},
        {"source of n units is not terminated", u"abc", 3, {'a', 'b', 'c'}},
        {"long source is cut", u"abcdef", 4, {'a', 'b', 'c', 'd'}},
        {"nothing for n 0", u"abc", 0, {}},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        std::vector<UniChar> target(8, kCanary);
        EXPECT_EQ(UniStrncpy(target.data(), c.source.c_str(), c.n), target.data());
        EXPECT_EQ(std::vector<UniChar>(target.begin(), target.begin() + c.n), c.expected);
        for (size_t i = c.n; i < target.size(); ++i) EXPECT_EQ(target[i], kCanary) << i;
    }
}

TEST(UniStringTest, StrncatAppendsAtMostNAndTerminates)
{
    const struct {
        const char* row;
        std::u16string source;
        size_t n;
        std::u16string result;
    } rows[] = {
        {"whole source", u"cd", 5, u"abcd"},
        {"cut source", u"cdef", 2, u"abcd"},
        {"nothing", u"cd", 0, u"ab"},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        std::vector<UniChar> target(8, kCanary);
        UniStrcpy(target.data(), u"ab");
        EXPECT_EQ(UniStrncat(target.data(), c.source.c_str(), c.n), target.data());
        EXPECT_EQ(Text(target.data()), c.result);
        EXPECT_EQ(target[c.result.size() + 1], kCanary);
    }
}

TEST(UniStringTest, CopyConcatenateAndLength)
{
    std::vector<UniChar> target(16, kCanary);
    UniStrcpy(target.data(), Ucs(u"12時").data());
    EXPECT_EQ(UniStrlen(target.data()), 3u);
    UniStrcat(target.data(), u"05分");
    EXPECT_EQ(Text(target.data()), u"12時05分");
    EXPECT_EQ(target[7], kCanary);
    EXPECT_EQ(UniStrlen(u""), 0u);
    EXPECT_EQ(UniStrlen(static_cast<const UniChar*>(nullptr)), 0u);
    UniStrcpy(target.data(), static_cast<const UniChar*>(nullptr));
    EXPECT_EQ(target[0], 0);
}

TEST(UniStringTest, StrchrAndStrrchr)
{
    const std::vector<UniChar> s = Ucs(u"a:b:c");
    EXPECT_EQ(UniStrchr(s.data(), ':'), s.data() + 1);
    EXPECT_EQ(UniStrrchr(s.data(), ':'), s.data() + 3);
    EXPECT_EQ(UniStrchr(s.data(), 'x'), nullptr);
    EXPECT_EQ(UniStrrchr(s.data(), 'x'), nullptr);
    EXPECT_EQ(UniStrchr(s.data(), 0), s.data() + 5);
    EXPECT_EQ(UniStrrchr(s.data(), 0), s.data() + 5);
}

}  // namespace
