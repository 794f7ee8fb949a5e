// Conversion objects: names, both directions, substitution and bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/uni/UniFixture.h"

namespace {

using unitest::ScopedLocaleEnvironment;
using unitest::Text;
using unitest::Ucs;

using unitest::Environment;

constexpr char16_t kDisplay[] = u"@map=display,path=no";
constexpr char16_t kDisplaySubst[] = u"@map=display,path=no,subuni=\\x003F";
// As a C literal "\x003F" is already the question mark itself.
constexpr char16_t kDisplaySubstLiteral[] = u"@map=display,path=no,subuni=\x003F";
constexpr char16_t kUtf8[] = u"IBM-1208@map=display,path=no";

// A conversion object released at the end of the scope.
class ScopedUconv {
public:
    explicit ScopedUconv(const char16_t* name) : result_(UniCreateUconvObject(name, &uconv_)) {}
    ~ScopedUconv()
    {
        if (uconv_) UniFreeUconvObject(uconv_);
    }
    ScopedUconv(const ScopedUconv&) = delete;
    ScopedUconv& operator=(const ScopedUconv&) = delete;
    UconvObject get() const { return uconv_; }
    int result() const { return result_; }

private:
    UconvObject uconv_ = nullptr;
    int result_;
};

class UconvTest : public ::testing::Test {
protected:
    void SetUp() override { unitest::RequireLocales(); }
};

// ---------------------------------------------------------------------------
// UCS-2 to 8-bit

struct FromUcsCase {
    const char* row;
    Environment env;
    const char16_t* name;
    std::u16string text;
    bool succeeds;
    std::string bytes;   // expected target when it succeeds
};

const FromUcsCase kFromUcsCases[] = {
    {"display is the UTF-8 of LC_ALL", {{"LC_ALL", "de_DE.UTF-8"}}, kDisplay, u"Zürich 5 €", true,
     "Z\xc3\xbcrich 5 \xe2\x82\xac"},
    {"display is Latin-1 from LANG", {{"LANG", "de_DE.ISO-8859-1"}}, kDisplay, u"Zürich", true, "Z\xfcrich"},
    {"LC_CTYPE overrides LANG", {{"LANG", "de_DE.ISO-8859-1"}, {"LC_CTYPE", "de_DE.UTF-8"}}, kDisplay, u"ü",
     true, "\xc3\xbc"},
    {"LC_ALL overrides LC_CTYPE", {{"LC_CTYPE", "de_DE.UTF-8"}, {"LC_ALL", "de_DE.ISO-8859-1"}}, kDisplay, u"ü",
     true, "\xfc"},
    {"OS/2-style LANG finds its UTF-8 locale", {{"LANG", "de_DE"}}, kDisplay, u"ü", true, "\xc3\xbc"},
    {"unloadable LANG leaves ASCII", {{"LANG", "xx_YY.UTF-8"}}, kDisplay, u"ü", false, ""},
    {"ASCII lacks the umlaut", {{"LC_ALL", "C"}}, kDisplay, u"Zürich", false, ""},
    {"ASCII with subuni escape", {{"LC_ALL", "C"}}, kDisplaySubst, u"Zürich", true, "Z?rich"},
    {"ASCII with subuni character", {{"LC_ALL", "C"}}, kDisplaySubstLiteral, u"Zürich", true, "Z?rich"},
    {"Latin-1 lacks the euro", {{"LC_ALL", "de_DE.ISO-8859-1"}}, kDisplay, u"5 €", false, ""},
    {"Latin-1 substitutes the euro", {{"LC_ALL", "de_DE.ISO-8859-1"}}, kDisplaySubst, u"5 € ü", true, "5 ? \xfc"},
    {"subchar names the byte", {{"LC_ALL", "C"}}, u"@subchar=\\x2A", u"aéb", true, "a*b"},
    {"IBM-1208 is UTF-8 whatever the display", {{"LC_ALL", "C"}}, kUtf8, u"Zürich", true, "Z\xc3\xbcrich"},
    {"IBM code page number", {{"LC_ALL", "C"}}, u"IBM-850", u"Zürich", true, "Z\x81rich"},
    {"iconv name as written", {{"LC_ALL", "C"}}, u"ISO-8859-15", u"5 €", true, "5 \xa4"},
    {"surrogate pair is one character", {{"LC_ALL", "C"}}, kUtf8, u"a\U0001F600b", true, "a\xf0\x9f\x98\x80" "b"},
    {"lone surrogate reads as U+FFFD", {{"LC_ALL", "C"}}, kUtf8, std::u16string(u"a") + char16_t(0xD800) + u"b", true,
     "a\xef\xbf\xbd" "b"},
    {"empty text", {{"LC_ALL", "C"}}, kDisplay, u"", true, ""},
};

void PrintTo(const FromUcsCase& c, std::ostream* os) { *os << c.row; }

class FromUcsTest : public UconvTest, public ::testing::WithParamInterface<FromUcsCase> {};

TEST_P(FromUcsTest, ConvertsOrFailsWithEmptyTarget)
{
    const FromUcsCase& c = GetParam();
    ScopedLocaleEnvironment env(c.env);
    ScopedUconv uconv(c.name);
    ASSERT_EQ(uconv.result(), ULS_SUCCESS);
    char target[64];
    std::memset(target, 'x', sizeof target);
    const int rc = UniStrFromUcs(uconv.get(), target, Ucs(c.text).data(), sizeof target);
    if (c.succeeds) {
        EXPECT_EQ(rc, ULS_SUCCESS);
        EXPECT_EQ(std::string(target), c.bytes);
    } else {
        EXPECT_NE(rc, ULS_SUCCESS);
        EXPECT_EQ(target[0], '\0');
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FromUcsTest, ::testing::ValuesIn(kFromUcsCases),
                         [](const auto& info) { return unitest::RowName(info.param.row); });

// ---------------------------------------------------------------------------
// 8-bit to UCS-2

struct ToUcsCase {
    const char* row;
    Environment env;
    const char16_t* name;
    std::string bytes;
    bool succeeds;
    std::u16string text;
};

const ToUcsCase kToUcsCases[] = {
    {"display UTF-8", {{"LC_ALL", "de_DE.UTF-8"}}, kDisplay, "Z\xc3\xbcrich \xe2\x82\xac", true, u"Zürich €"},
    {"display Latin-1", {{"LC_ALL", "de_DE.ISO-8859-1"}}, kDisplay, "Z\xfcrich", true, u"Zürich"},
    {"broken UTF-8 fails", {{"LC_ALL", "de_DE.UTF-8"}}, kDisplay, "Z\xc3(", false, u""},
    {"broken UTF-8 substituted", {{"LC_ALL", "de_DE.UTF-8"}}, kDisplaySubst, "Z\xc3(", true, u"Z?("},
    {"byte beyond ASCII fails", {{"LC_ALL", "C"}}, kDisplay, "a\xfc", false, u""},
    {"byte beyond ASCII substituted", {{"LC_ALL", "C"}}, kDisplaySubstLiteral, "a\xfc", true, u"a?"},
    {"beyond the BMP becomes U+FFFD", {{"LC_ALL", "C"}}, kUtf8, "a\xf0\x9f\x98\x80" "b", true, u"a\uFFFDb"},
    {"IBM-1208 under an ASCII display", {{"LC_ALL", "C"}}, kUtf8, "\xc3\xa9t\xc3\xa9", true, u"été"},
    {"IBM code page number", {{"LC_ALL", "C"}}, u"IBM-850", "Z\x81rich", true, u"Zürich"},
    {"empty text", {{"LC_ALL", "C"}}, kDisplay, "", true, u""},
};

void PrintTo(const ToUcsCase& c, std::ostream* os) { *os << c.row; }

class ToUcsTest : public UconvTest, public ::testing::WithParamInterface<ToUcsCase> {};

TEST_P(ToUcsTest, ConvertsOrFailsWithEmptyTarget)
{
    const ToUcsCase& c = GetParam();
    ScopedLocaleEnvironment env(c.env);
    ScopedUconv uconv(c.name);
    ASSERT_EQ(uconv.result(), ULS_SUCCESS);
    std::vector<UniChar> target(64, 'x');
    const int rc = UniStrToUcs(uconv.get(), target.data(), c.bytes.c_str(), static_cast<int>(target.size()));
    if (c.succeeds) {
        EXPECT_EQ(rc, ULS_SUCCESS);
        EXPECT_EQ(Text(target.data()), c.text);
    } else {
        EXPECT_NE(rc, ULS_SUCCESS);
        EXPECT_EQ(target[0], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ToUcsTest, ::testing::ValuesIn(kToUcsCases),
                         [](const auto& info) { return unitest::RowName(info.param.row); });

// ---------------------------------------------------------------------------
// Bounds: the target size counts the terminator, nothing beyond it is touched

struct BoundCase {
    const char* row;
    int len;
    bool succeeds;
};

// "Zü€" is 3 code units and 6 UTF-8 bytes.
const BoundCase kByteBounds[] = {
    {"room to spare", 16, true}, {"exact fit", 7, true},     {"terminator missing", 6, false},
    {"split euro", 5, false},    {"split umlaut", 2, false}, {"terminator only", 1, false},
};
const BoundCase kUnitBounds[] = {
    {"room to spare", 16, true}, {"exact fit", 4, true}, {"terminator missing", 3, false}, {"terminator only", 1, false},
};

TEST_F(UconvTest, FromUcsStaysWithinTheByteCount)
{
    ScopedLocaleEnvironment env(Environment{{"LC_ALL", "C"}});
    ScopedUconv uconv(kUtf8);
    ASSERT_EQ(uconv.result(), ULS_SUCCESS);
    for (const BoundCase& c : kByteBounds) {
        SCOPED_TRACE(c.row);
        std::vector<char> target(32, '#');
        const int rc = UniStrFromUcs(uconv.get(), target.data(), Ucs(u"Zü€").data(), c.len);
        if (c.succeeds) {
            EXPECT_EQ(rc, ULS_SUCCESS);
            EXPECT_STREQ(target.data(), "Z\xc3\xbc\xe2\x82\xac");
        } else {
            EXPECT_EQ(rc, ULS_BUFFERFULL);
            EXPECT_EQ(target[0], '\0');
        }
        for (size_t i = static_cast<size_t>(c.len); i < target.size(); ++i) ASSERT_EQ(target[i], '#') << i;
    }
}

TEST_F(UconvTest, ToUcsStaysWithinTheUnitCount)
{
    ScopedLocaleEnvironment env(Environment{{"LC_ALL", "C"}});
    ScopedUconv uconv(kUtf8);
    ASSERT_EQ(uconv.result(), ULS_SUCCESS);
    for (const BoundCase& c : kUnitBounds) {
        SCOPED_TRACE(c.row);
        std::vector<UniChar> target(32, '#');
        const int rc = UniStrToUcs(uconv.get(), target.data(), "Z\xc3\xbc\xe2\x82\xac", c.len);
        if (c.succeeds) {
            EXPECT_EQ(rc, ULS_SUCCESS);
            EXPECT_EQ(Text(target.data()), u"Zü€");
        } else {
            EXPECT_EQ(rc, ULS_BUFFERFULL);
            EXPECT_EQ(target[0], 0);
        }
        for (size_t i = static_cast<size_t>(c.len); i < target.size(); ++i) ASSERT_EQ(target[i], '#') << i;
    }
}

TEST_F(UconvTest, LongTextsConvertBothWays)
{
    // Longer than the converter's working chunks, with multi-byte characters
    // straddling every chunk boundary.
    ScopedLocaleEnvironment env(Environment{{"LC_ALL", "C"}});
    ScopedUconv uconv(kUtf8);
    ASSERT_EQ(uconv.result(), ULS_SUCCESS);
    std::u16string text;
    for (int i = 0; i < 3000; ++i) text += (i % 3 == 0) ? u'€' : (i % 3 == 1 ? u'a' : u'ü');
    std::vector<char> bytes(4 * text.size());
    ASSERT_EQ(UniStrFromUcs(uconv.get(), bytes.data(), Ucs(text).data(), static_cast<int>(bytes.size())),
              ULS_SUCCESS);
    std::vector<UniChar> back(text.size() + 1);
    ASSERT_EQ(UniStrToUcs(uconv.get(), back.data(), bytes.data(), static_cast<int>(back.size())), ULS_SUCCESS);
    EXPECT_EQ(Text(back.data()), text);
}

// ---------------------------------------------------------------------------
// Names and objects that are refused

struct BadNameCase {
    const char* row;
    std::u16string name;
};

const BadNameCase kBadNames[] = {
    {"unknown code set", u"NO-SUCH-CODESET"},
    {"unknown IBM code page", u"IBM-99999"},
    {"16-bit code set", u"UTF-16"},
    {"iconv suffix", u"UTF-8//TRANSLIT"},
    {"non-ASCII code set", u"Zürich"},
    {"unknown map", u"@map=bogus"},
    {"unknown path value", u"@map=display,path=maybe"},
    {"unknown modifier", u"@map=display,frob=1"},
    {"modifier without value", u"@map"},
    {"subuni without digits", u"@subuni=\\x"},
    {"subuni not hex", u"@subuni=\\xZZ"},
    {"subuni too long", u"@subuni=\\x12345"},
    {"subuni empty", u"@subuni="},
    {"subuni NUL", u"@subuni=\\x0000"},
    {"subuni surrogate", u"@subuni=\\xD800"},
    {"subchar beyond a byte", u"@subchar=\\x100"},
};

TEST_F(UconvTest, RefusedNamesFailAndLeaveNoObject)
{
    ScopedLocaleEnvironment env(Environment{{"LC_ALL", "C"}});
    for (const BadNameCase& c : kBadNames) {
        SCOPED_TRACE(c.row);
        UconvObject uconv = reinterpret_cast<UconvObject>(&env);
        EXPECT_NE(UniCreateUconvObject(Ucs(c.name).data(), &uconv), ULS_SUCCESS);
        EXPECT_EQ(uconv, nullptr);
    }
}

TEST_F(UconvTest, AcceptedNameForms)
{
    ScopedLocaleEnvironment env(Environment{{"LC_ALL", "C"}});
    for (const char16_t* name : {u"", u"@", u"@map=data,path=yes", u"ibm-1208", u"IBM-1252@map=display",
                                 u"@map=display,path=no,subuni=\\x3f,subchar=\\x3F", u"UTF-8"}) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(name)));
        ScopedUconv uconv(name);
        EXPECT_EQ(uconv.result(), ULS_SUCCESS);
        EXPECT_NE(uconv.get(), nullptr);
    }
}

TEST_F(UconvTest, MissingArgumentsFail)
{
    UconvObject uconv = nullptr;
    EXPECT_NE(UniCreateUconvObject(static_cast<const UniChar*>(nullptr), &uconv), ULS_SUCCESS);
    EXPECT_EQ(uconv, nullptr);
    EXPECT_NE(UniCreateUconvObject(kDisplay, nullptr), ULS_SUCCESS);

    ScopedUconv valid(kUtf8);
    ASSERT_EQ(valid.result(), ULS_SUCCESS);
    char bytes[8] = "x";
    UniChar units[8] = {'x'};
    EXPECT_NE(UniStrFromUcs(valid.get(), bytes, nullptr, 8), ULS_SUCCESS);
    EXPECT_EQ(bytes[0], '\0');
    EXPECT_NE(UniStrToUcs(valid.get(), units, nullptr, 8), ULS_SUCCESS);
    EXPECT_EQ(units[0], 0);
    EXPECT_NE(UniStrFromUcs(valid.get(), nullptr, Ucs(u"a").data(), 8), ULS_SUCCESS);
    EXPECT_NE(UniStrToUcs(valid.get(), units, "a", 0), ULS_SUCCESS);
    EXPECT_NE(UniStrToUcs(valid.get(), units, "a", -5), ULS_SUCCESS);
}

TEST_F(UconvTest, NullAndReleasedObjectsAreRefused)
{
    UconvObject uconv = nullptr;
    ASSERT_EQ(UniCreateUconvObject(kUtf8, &uconv), ULS_SUCCESS);
    ASSERT_EQ(UniFreeUconvObject(uconv), ULS_SUCCESS);

    for (UconvObject bad : {UconvObject{}, uconv}) {
        char bytes[8] = "x";
        UniChar units[8] = {'x'};
        EXPECT_EQ(UniStrFromUcs(bad, bytes, Ucs(u"a").data(), 8), ULS_BADOBJECT);
        EXPECT_EQ(bytes[0], '\0');
        EXPECT_EQ(UniStrToUcs(bad, units, "a", 8), ULS_BADOBJECT);
        EXPECT_EQ(units[0], 0);
        EXPECT_EQ(UniFreeUconvObject(bad), ULS_BADOBJECT);
    }
}

TEST_F(UconvTest, DisplayCodeSetIsReadAtCreation)
{
    // An object keeps the code page it was made for; a later one follows
    // the environment.
    UconvObject latin1 = nullptr;
    {
        ScopedLocaleEnvironment env(Environment{{"LC_ALL", "de_DE.ISO-8859-1"}});
        ASSERT_EQ(UniCreateUconvObject(kDisplay, &latin1), ULS_SUCCESS);
    }
    ScopedLocaleEnvironment env(Environment{{"LC_ALL", "de_DE.UTF-8"}});
    ScopedUconv utf8(kDisplay);
    ASSERT_EQ(utf8.result(), ULS_SUCCESS);
    char bytes[8];
    ASSERT_EQ(UniStrFromUcs(latin1, bytes, Ucs(u"ü").data(), 8), ULS_SUCCESS);
    EXPECT_STREQ(bytes, "\xfc");
    ASSERT_EQ(UniStrFromUcs(utf8.get(), bytes, Ucs(u"ü").data(), 8), ULS_SUCCESS);
    EXPECT_STREQ(bytes, "\xc3\xbc");
    UniFreeUconvObject(latin1);
}

}  // namespace
