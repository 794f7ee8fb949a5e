// Values, lists, texts and integers of an open profile.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/prf/PrfFixture.h"

using namespace std::string_literals;
using prftest::Get;
using prftest::List;
using prftest::Put;

namespace {

class OpenProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        hini = PrfOpenProfile(0, path.c_str());
        ASSERT_NE(hini, NULLHANDLE);
    }
    void TearDown() override
    {
        if (hini != NULLHANDLE) PrfCloseProfile(hini);
    }
    void Reopen()
    {
        ASSERT_TRUE(PrfCloseProfile(hini));
        hini = PrfOpenProfile(0, path.c_str());
        ASSERT_NE(hini, NULLHANDLE);
    }

    prftest::ScratchDir dir;
    std::string path = dir.File("items.ini");
    HINI hini = NULLHANDLE;
};

std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

TEST_F(OpenProfile, ValuesComeBackWithTheirExactSize)
{
    struct Row {
        const char* key;
        std::string bytes;
    };
    const std::vector<Row> rows = {
        {"empty value", ""},
        {"one byte", "\x37"},
        {"two bytes of zero", "\0\0"s},
        {"text without its NUL", "WarpSans"},
        {"text with its NUL", "WarpSans\0"s},
        {"NULs and high bytes", "\0\xFF\x80\0\x7F"s},
        {"a clock record", Pattern(628)},
        {"an appearance record", Pattern(48)},
        {"a large value", Pattern(300000)},
    };
    for (const Row& r : rows) ASSERT_TRUE(Put(hini, "Sizes", r.key, r.bytes)) << r.key;
    for (const Row& r : rows) EXPECT_EQ(Get(hini, "Sizes", r.key), r.bytes) << r.key << " before the close";
    Reopen();
    for (const Row& r : rows) EXPECT_EQ(Get(hini, "Sizes", r.key), r.bytes) << r.key << " after reopening";
}

TEST_F(OpenProfile, ReplacedValueTakesTheNewSize)
{
    ASSERT_TRUE(Put(hini, "ClockData", "WTDPanel00", Pattern(628)));
    ASSERT_TRUE(Put(hini, "ClockData", "WTDPanel00", Pattern(600)));
    EXPECT_EQ(Get(hini, "ClockData", "WTDPanel00"), Pattern(600));
    ASSERT_TRUE(Put(hini, "ClockData", "WTDPanel00", Pattern(700)));
    Reopen();
    EXPECT_EQ(Get(hini, "ClockData", "WTDPanel00"), Pattern(700));
}

TEST_F(OpenProfile, DataQueryCopiesAtMostTheBufferAndReportsTheCount)
{
    const std::string value = "0123456789";
    ASSERT_TRUE(Put(hini, "App", "Key", value));
    ASSERT_TRUE(Put(hini, "App", "Other", "x"));
    struct Row {
        const char* name;
        const char* app;
        const char* key;
        ULONG buffer;
        std::string expected;
    } rows[] = {
        {"value into a smaller buffer", "App", "Key", 4, "0123"},
        {"value into an exact buffer", "App", "Key", 10, value},
        {"value into a larger buffer", "App", "Key", 20, value},
        {"value into no room", "App", "Key", 0, ""},
        {"key list cut", "App", nullptr, 5, "Key\0O"s},
        {"whole key list", "App", nullptr, 40, List({"Key", "Other"})},
        {"application list", nullptr, nullptr, 40, List({"App"})},
    };
    for (const Row& r : rows) {
        std::string buffer(r.buffer + 8, '#');
        ULONG size = r.buffer;
        ASSERT_TRUE(PrfQueryProfileData(hini, r.app, r.key, buffer.data(), &size)) << r.name;
        EXPECT_EQ(size, r.expected.size()) << r.name;
        EXPECT_EQ(buffer.substr(0, size), r.expected) << r.name;
        EXPECT_EQ(buffer.substr(size), std::string(buffer.size() - size, '#')) << r.name << ": wrote past the copy";
    }
}

TEST_F(OpenProfile, MissingItemsAndListsAreReportedAsMissing)
{
    auto expectMissing = [&](const char* name, const char* app, const char* key) {
        ULONG size = 99;
        EXPECT_FALSE(PrfQueryProfileSize(hini, app, key, &size)) << name;
        EXPECT_EQ(size, 0u) << name;
        char buffer[8];
        ULONG length = sizeof buffer;
        EXPECT_FALSE(PrfQueryProfileData(hini, app, key, buffer, &length)) << name;
    };
    expectMissing("application list of an empty profile", nullptr, nullptr);

    ASSERT_TRUE(Put(hini, "Known", "Key", "v"));
    struct Row {
        const char* name;
        const char* app;
        const char* key;
    } rows[] = {
        {"key list of an unknown application", "Nobody", nullptr},
        {"value of an unknown application", "Nobody", "Key"},
        {"unknown key of a known application", "Known", "Missing"},
        {"key spelled in another case", "Known", "KEY"},
        {"application spelled in another case", "KNOWN", "Key"},
        {"empty key name", "Known", ""},
        {"empty application name", "", "Key"},
    };
    for (const Row& r : rows) expectMissing(r.name, r.app, r.key);
}

TEST_F(OpenProfile, ListsKeepTheOrderOfFirstWriting)
{
    ASSERT_TRUE(Put(hini, "Preferences", "Flags", "\1\0"s));
    ASSERT_TRUE(Put(hini, "Position", "Left", "1234"));
    ASSERT_TRUE(Put(hini, "Preferences", "DescWidth", "7"));
    ASSERT_TRUE(Put(hini, "ClockData", "Count", "\2\0"s));
    ASSERT_TRUE(Put(hini, "Position", "Bottom", "5678"));
    // Replacing values, even with other sizes, moves nothing.
    ASSERT_TRUE(Put(hini, "Position", "Left", "12345678"));
    ASSERT_TRUE(Put(hini, "Preferences", "Flags", "\0\0"s));
    ASSERT_TRUE(PrfWriteProfileString(hini, "Preferences", "Flags", "new"));

    auto check = [&](const char* when) {
        EXPECT_EQ(Get(hini, nullptr, nullptr), List({"Preferences", "Position", "ClockData"})) << when;
        EXPECT_EQ(Get(hini, "Preferences", nullptr), List({"Flags", "DescWidth"})) << when;
        EXPECT_EQ(Get(hini, "Position", nullptr), List({"Left", "Bottom"})) << when;
    };
    check("in the session");
    Reopen();
    check("after reopening");
    ASSERT_TRUE(Put(hini, "Preferences", "Flags", "again"));
    Reopen();
    check("after replacing in a later session");
}

TEST_F(OpenProfile, DeletedKeyWrittenAgainComesLast)
{
    for (const char* key : {"a", "b", "c"}) ASSERT_TRUE(Put(hini, "App", key, "v"));
    ASSERT_TRUE(PrfWriteProfileData(hini, "App", "a", nullptr, 0));
    ASSERT_TRUE(Put(hini, "App", "a", "v"));
    EXPECT_EQ(Get(hini, "App", nullptr), List({"b", "c", "a"}));
}

TEST_F(OpenProfile, DeletionFollowsThePmRules)
{
    auto fill = [&] {
        ASSERT_TRUE(Put(hini, "First", "k1", "1"));
        ASSERT_TRUE(Put(hini, "First", "k2", "2"));
        ASSERT_TRUE(Put(hini, "Second", "k1", "3"));
    };
    struct Row {
        const char* name;
        std::function<BOOL()> remove;
        std::string appsAfter;
        std::optional<std::string> firstKeysAfter;
    };
    const Row rows[] = {
        {"NULL data deletes the key", [&] { return PrfWriteProfileData(hini, "First", "k1", nullptr, 5); },
         List({"First", "Second"}), List({"k2"})},
        {"NULL text deletes the key", [&] { return PrfWriteProfileString(hini, "First", "k2", nullptr); },
         List({"First", "Second"}), List({"k1"})},
        {"NULL key deletes the application", [&] { return PrfWriteProfileData(hini, "First", nullptr, "x", 1); },
         List({"Second"}), std::nullopt},
        {"NULL key with text deletes the application",
         [&] { return PrfWriteProfileString(hini, "First", nullptr, "x"); }, List({"Second"}), std::nullopt},
        {"deleting an unknown key changes nothing",
         [&] { return PrfWriteProfileData(hini, "First", "k9", nullptr, 0); }, List({"First", "Second"}),
         List({"k1", "k2"})},
    };
    for (const Row& r : rows) {
        fill();
        EXPECT_TRUE(r.remove()) << r.name;
        EXPECT_EQ(Get(hini, nullptr, nullptr), r.appsAfter) << r.name;
        EXPECT_EQ(Get(hini, "First", nullptr), r.firstKeysAfter) << r.name;
        Reopen();
        EXPECT_EQ(Get(hini, nullptr, nullptr), r.appsAfter) << r.name << " after reopening";
        PrfWriteProfileData(hini, "First", nullptr, nullptr, 0);
        PrfWriteProfileData(hini, "Second", nullptr, nullptr, 0);
    }
}

TEST_F(OpenProfile, DeletingTheLastKeyRemovesTheApplication)
{
    ASSERT_TRUE(Put(hini, "Lonely", "only", "v"));
    ASSERT_TRUE(Put(hini, "Other", "k", "v"));
    ASSERT_TRUE(PrfWriteProfileData(hini, "Lonely", "only", nullptr, 0));
    EXPECT_EQ(Get(hini, nullptr, nullptr), List({"Other"}));
    ULONG size = 1;
    EXPECT_FALSE(PrfQueryProfileSize(hini, "Lonely", nullptr, &size));
}

TEST_F(OpenProfile, WritesWithoutUsableNamesFail)
{
    struct Row {
        const char* name;
        const char* app;
        const char* key;
    } rows[] = {
        {"no application", nullptr, "Key"},
        {"no application and no key", nullptr, nullptr},
        {"empty application", "", "Key"},
        {"empty key", "App", ""},
    };
    for (const Row& r : rows) EXPECT_FALSE(PrfWriteProfileData(hini, r.app, r.key, "v", 1)) << r.name;
    EXPECT_EQ(Get(hini, nullptr, nullptr), std::nullopt);
}

TEST_F(OpenProfile, NamesAreTakenLiterally)
{
    // Quotes, SQL, LIKE wildcards and bytes beyond ASCII are plain names.
    const char* names[] = {
        "it's",      "\"quoted\"", "x'); DROP TABLE profile; --", "a_c", "a%",
        "with space", "Zürich",    "\xFF\xFE",                     "back\\slash",
    };
    for (const char* name : names) {
        ASSERT_TRUE(PrfWriteProfileString(hini, name, name, name)) << name;
    }
    Reopen();
    for (const char* name : names) EXPECT_EQ(Get(hini, name, name), std::string(name) + '\0') << name;
    for (const char* lookalike : {"abc", "a", "a%x", "its"}) {
        ULONG size;
        EXPECT_FALSE(PrfQueryProfileSize(hini, lookalike, lookalike, &size)) << lookalike;
    }
    std::string apps;
    for (const char* name : names) apps += std::string(name) + '\0';
    EXPECT_EQ(Get(hini, nullptr, nullptr), apps + '\0');
}

TEST_F(OpenProfile, StringQueryGivesTheDefaultExactlyWhenTheKeyIsMissing)
{
    struct Row {
        const char* name;
        std::optional<std::string> stored;
        const char* defaultText;
        ULONG buffer;
        std::string expected;  // the buffer up to and with the NUL
        ULONG result;
    };
    const Row rows[] = {
        // missing
        {"missing key gives the default", std::nullopt, "AM", 32, "AM\0"s, 3},
        {"missing key with an empty default", std::nullopt, "", 32, "\0"s, 1},
        {"default cut to the buffer", std::nullopt, "abcdef", 4, "abc\0"s, 4},
        {"missing key without a default", std::nullopt, nullptr, 32, "\0"s, 0},
        // present
        {"stored text", "vorm.\0"s, "AM", 32, "vorm.\0"s, 6},
        {"empty stored text is not missing", "\0"s, "AM", 32, "\0"s, 1},
        {"0-byte value is not missing", ""s, "AM", 32, "\0"s, 1},
        {"text cut to the buffer", "Europe/Paris\0"s, "", 7, "Europe\0"s, 7},
        {"text filling the buffer exactly", "Europe\0"s, "", 7, "Europe\0"s, 7},
        {"buffer of one byte", "abc\0"s, "x", 1, "\0"s, 1},
        {"value stored without a NUL", "CET-1"s, "", 32, "CET-1\0"s, 6},
        {"an inner NUL ends the text", "ab\0cd\0"s, "", 32, "ab\0"s, 3},
    };
    for (const Row& r : rows) {
        PrfWriteProfileData(hini, "PM_Default_National", "s1159", nullptr, 0);
        if (r.stored) {
            ASSERT_TRUE(Put(hini, "PM_Default_National", "s1159", *r.stored)) << r.name;
        }
        std::string buffer(r.buffer + 4, '#');
        ULONG result =
            PrfQueryProfileString(hini, "PM_Default_National", "s1159", r.defaultText, buffer.data(), r.buffer);
        EXPECT_EQ(result, r.result) << r.name;
        EXPECT_EQ(buffer.substr(0, r.expected.size()), r.expected) << r.name;
        EXPECT_EQ(buffer.substr(r.buffer), "####") << r.name << ": wrote past the buffer";
    }
}

TEST_F(OpenProfile, StringQueryWithoutBufferRoomWritesNothing)
{
    ASSERT_TRUE(PrfWriteProfileString(hini, "App", "Key", "text"));
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(PrfQueryProfileString(hini, "App", "Key", "d", buffer, 0), 0u);
    EXPECT_EQ(PrfQueryProfileString(hini, "App", "Nope", "d", buffer, 0), 0u);
    EXPECT_EQ(std::string(buffer, 4), "####");
}

TEST_F(OpenProfile, StringQueryWithoutKeyGivesTheKeyList)
{
    ASSERT_TRUE(PrfWriteProfileString(hini, "DE", ".EN", "Germany"));
    ASSERT_TRUE(PrfWriteProfileString(hini, "DE", "Europe/Berlin", ""));
    char buffer[64];
    std::string expected = List({".EN", "Europe/Berlin"});
    EXPECT_EQ(PrfQueryProfileString(hini, "DE", nullptr, "", buffer, sizeof buffer), expected.size());
    EXPECT_EQ(std::string(buffer, expected.size()), expected);
}

TEST_F(OpenProfile, IntQueryReadsALeadingDecimalNumber)
{
    struct Row {
        const char* name;
        std::optional<std::string> stored;
        LONG expected;
    };
    const LONG kDefault = 7;
    const Row rows[] = {
        // valid
        {"digits", "42\0"s, 42},
        {"zero", "0\0"s, 0},
        {"negative", "-17\0"s, -17},
        {"explicit plus", "+5\0"s, 5},
        {"leading blanks", "  \t12\0"s, 12},
        {"leading zeros", "007\0"s, 7},
        {"stored without a NUL", "5"s, 5},
        // trailing text
        {"digits then letters", "12abc\0"s, 12},
        {"digits then a space", "3 4\0"s, 3},
        {"digits after an inner NUL are not read", "1\0"
                                                   "2\0"s,
         1},
        // bounds
        {"largest LONG", "2147483647\0"s, 2147483647},
        {"smallest LONG", "-2147483648\0"s, INT32_MIN},
        {"above the range saturates", "2147483648\0"s, 2147483647},
        {"far above the range saturates", "99999999999999999999999\0"s, 2147483647},
        {"far below the range saturates", "-99999999999999999999999\0"s, INT32_MIN},
        // no number
        {"letters", "abc\0"s, 0},
        {"empty text", "\0"s, 0},
        {"0-byte value", ""s, 0},
        {"sign alone", "-\0"s, 0},
        {"sign then blank", "- 5\0"s, 0},
        {"binary byte", "\x05"s, 0},
        // missing
        {"missing key gives the default", std::nullopt, kDefault},
    };
    for (const Row& r : rows) {
        PrfWriteProfileData(hini, "PM_Default_National", "iTime", nullptr, 0);
        if (r.stored) {
            ASSERT_TRUE(Put(hini, "PM_Default_National", "iTime", *r.stored)) << r.name;
        }
        EXPECT_EQ(PrfQueryProfileInt(hini, "PM_Default_National", "iTime", kDefault), r.expected) << r.name;
    }
    EXPECT_EQ(PrfQueryProfileInt(hini, "Unknown", "iTime", -3), -3) << "unknown application";
}

// Handles outside an open session.
class ProfileHandles : public ::testing::Test {
protected:
    prftest::ScratchDir dir;
};

TEST_F(ProfileHandles, ClosedHandleFailsCleanlyAndStaysInvalid)
{
    std::string path = dir.File("a.ini");
    HINI first = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(first, NULLHANDLE);
    ASSERT_TRUE(PrfWriteProfileString(first, "App", "Key", "value"));
    ASSERT_TRUE(PrfCloseProfile(first));

    // The slot is used again by the next open; the old handle must not reach it.
    HINI second = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(second, NULLHANDLE);
    EXPECT_NE(second, first);
    for (HINI stale : {first, HINI(0x12345678), HINI(0x0000FFFF)}) {
        ULONG size = 5;
        EXPECT_FALSE(PrfQueryProfileSize(stale, "App", "Key", &size)) << stale;
        EXPECT_EQ(size, 0u);
        char buffer[16] = "untouched";
        EXPECT_EQ(PrfQueryProfileString(stale, "App", "Key", "default", buffer, sizeof buffer), 0u);
        EXPECT_STREQ(buffer, "");
        EXPECT_EQ(PrfQueryProfileInt(stale, "App", "Key", 9), 9);
        EXPECT_FALSE(PrfWriteProfileString(stale, "App", "Key", "changed")) << stale;
        EXPECT_FALSE(PrfCloseProfile(stale)) << stale;
    }
    EXPECT_EQ(Get(second, "App", "Key"), "value\0"s);
    EXPECT_TRUE(PrfCloseProfile(second));
    EXPECT_FALSE(PrfCloseProfile(second)) << "closed twice";
}

TEST_F(ProfileHandles, ProfilesOpenAtOnceAreIndependent)
{
    HINI a = PrfOpenProfile(0, dir.File("a.ini").c_str());
    HINI b = PrfOpenProfile(0, dir.File("b.ini").c_str());
    ASSERT_NE(a, NULLHANDLE);
    ASSERT_NE(b, NULLHANDLE);
    ASSERT_NE(a, b);
    ASSERT_TRUE(PrfWriteProfileString(a, "App", "Key", "in a"));
    ASSERT_TRUE(PrfWriteProfileString(b, "App", "Key", "in b"));
    EXPECT_EQ(Get(a, "App", "Key"), "in a\0"s);
    EXPECT_EQ(Get(b, "App", "Key"), "in b\0"s);
    EXPECT_TRUE(PrfCloseProfile(a));
    EXPECT_EQ(Get(b, "App", "Key"), "in b\0"s);
    EXPECT_TRUE(PrfCloseProfile(b));
}

TEST_F(ProfileHandles, SystemProfileHoldsNothingAndTakesNoWrites)
{
    ULONG size = 3;
    EXPECT_FALSE(PrfQueryProfileSize(HINI_SYSTEMPROFILE, nullptr, nullptr, &size));
    EXPECT_EQ(PrfQueryProfileInt(HINI_SYSTEMPROFILE, "PM_Default_National", "iDate", 2), 2);
    char buffer[8];
    EXPECT_EQ(PrfQueryProfileString(HINI_SYSTEMPROFILE, "PM_Default_National", "sDate", "/", buffer, 8), 2u);
    EXPECT_STREQ(buffer, "/");
    EXPECT_FALSE(PrfWriteProfileString(HINI_SYSTEMPROFILE, "App", "Key", "v"));
    EXPECT_FALSE(PrfCloseProfile(HINI_SYSTEMPROFILE));
}

TEST_F(ProfileHandles, OpenNeedsAFileName)
{
    EXPECT_EQ(PrfOpenProfile(0, nullptr), NULLHANDLE);
    EXPECT_EQ(PrfOpenProfile(0, ""), NULLHANDLE);
    EXPECT_EQ(PrfOpenProfileReadOnly(0, nullptr), NULLHANDLE);
    EXPECT_TRUE(dir.Names().empty());
}

}  // namespace

namespace {

BOOL RefuseApplicationList(HINI, PCSZ pszApp, PCSZ)
{
    return pszApp != nullptr;
}

TEST_F(OpenProfile, AReadHookMakesTheReadsItRefusesFail)
{
    ASSERT_TRUE(Put(hini, "App", "Key", "value"));
    ASSERT_EQ(PrfSetReadHook(RefuseApplicationList), nullptr);
    char buffer[32];
    ULONG size = sizeof buffer;
    EXPECT_FALSE(PrfQueryProfileData(hini, nullptr, nullptr, buffer, &size)) << "refused";
    ULONG listSize = 0;
    EXPECT_TRUE(PrfQueryProfileSize(hini, nullptr, nullptr, &listSize)) << "sizes are not reads";
    size = sizeof buffer;
    EXPECT_TRUE(PrfQueryProfileData(hini, "App", "Key", buffer, &size)) << "not refused";
    EXPECT_EQ(PrfSetReadHook(nullptr), RefuseApplicationList);
    size = sizeof buffer;
    EXPECT_TRUE(PrfQueryProfileData(hini, nullptr, nullptr, buffer, &size)) << "without the hook";
}

}  // namespace
