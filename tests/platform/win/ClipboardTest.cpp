// The clipboard: texts reach the desktop's clipboard when the program closes
// it, come back in either text format, and calls outside an open clipboard
// change nothing.
#include "CoreFixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <string>

namespace {

class Clipboard : public CoreTest {
protected:
    void TearDown() override
    {
        WinCloseClipbrd(hab);  // after a failed expectation left it open
        CoreTest::TearDown();
    }

    void Put(const char* psz, ULONG fmt)
    {
        ASSERT_TRUE(WinOpenClipbrd(hab));
        EXPECT_TRUE(WinEmptyClipbrd(hab));
        EXPECT_TRUE(WinSetClipbrdData(hab, const_cast<char*>(psz), fmt, CFI_POINTER));
        ASSERT_TRUE(WinCloseClipbrd(hab));
    }

    // The text of fmt as the program reads it, "<none>" when there is none.
    std::string Read(ULONG fmt)
    {
        EXPECT_TRUE(WinOpenClipbrd(hab));
        const auto* psz = static_cast<const char*>(WinQueryClipbrdData(hab, fmt));
        std::string text = psz ? psz : "<none>";
        EXPECT_TRUE(WinCloseClipbrd(hab));
        return text;
    }

    static QString DesktopText() { return QGuiApplication::clipboard()->text(); }
};

// Characters of every plane, a surrogate pair included, and line ends.
const char kMixedUtf8[] = "Tokyo \xE6\x9D\xB1\xE4\xBA\xAC  Thu 15:04\n"
                          "Z\xC3\xBCrich \xF0\x9D\x84\x9E\n";

TEST_F(Clipboard, Utf8TextReachesTheDesktopWholeAndComesBack)
{
    ASSERT_NO_FATAL_FAILURE(Put(kMixedUtf8, CF_TEXTUTF8));
    EXPECT_EQ(DesktopText(), QString::fromUtf8(kMixedUtf8));
    EXPECT_EQ(Read(CF_TEXTUTF8), kMixedUtf8);
}

TEST_F(Clipboard, CodePageTextRoundTrips)
{
    ASSERT_NO_FATAL_FAILURE(Put("Sydney  Fri 01:04\n", CF_TEXT));
    EXPECT_EQ(DesktopText(), QStringLiteral("Sydney  Fri 01:04\n"));
    EXPECT_EQ(Read(CF_TEXT), "Sydney  Fri 01:04\n");
    EXPECT_EQ(Read(CF_TEXTUTF8), "Sydney  Fri 01:04\n");
}

// A program that offers both gives the desktop the one that lost nothing.
TEST_F(Clipboard, TheDesktopGetsTheUtf8TextWhenBothAreSet)
{
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_TRUE(WinEmptyClipbrd(hab));
    EXPECT_TRUE(WinSetClipbrdData(hab, const_cast<char*>(kMixedUtf8), CF_TEXTUTF8, CFI_POINTER));
    EXPECT_TRUE(WinSetClipbrdData(hab, const_cast<char*>("Tokyo ??"), CF_TEXT, CFI_POINTER));
    ASSERT_TRUE(WinCloseClipbrd(hab));
    EXPECT_EQ(DesktopText(), QString::fromUtf8(kMixedUtf8));
}

TEST_F(Clipboard, ReadsWhatAnotherProgramCopied)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(kMixedUtf8));
    EXPECT_EQ(Read(CF_TEXTUTF8), kMixedUtf8);
}

TEST_F(Clipboard, NothingReachesTheDesktopBeforeTheClose)
{
    QGuiApplication::clipboard()->setText("before");
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_TRUE(WinEmptyClipbrd(hab));
    EXPECT_TRUE(WinSetClipbrdData(hab, const_cast<char*>("after"), CF_TEXTUTF8, CFI_POINTER));
    EXPECT_EQ(DesktopText(), QStringLiteral("before"));
    // The program itself sees what it set.
    const auto* psz = static_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXTUTF8));
    ASSERT_NE(psz, nullptr);
    EXPECT_STREQ(psz, "after");
    EXPECT_TRUE(WinCloseClipbrd(hab));
    EXPECT_EQ(DesktopText(), QStringLiteral("after"));
}

TEST_F(Clipboard, EmptyingAloneClearsTheDesktopClipboard)
{
    QGuiApplication::clipboard()->setText("old");
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_TRUE(WinEmptyClipbrd(hab));
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXTUTF8), nullptr);
    EXPECT_TRUE(WinCloseClipbrd(hab));
    EXPECT_TRUE(DesktopText().isEmpty());
}

// The caller's buffer is copied, and every text handed out stays valid until
// the close.
TEST_F(Clipboard, TextsAreCopiedBothWays)
{
    char buffer[] = "first";
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_TRUE(WinEmptyClipbrd(hab));
    EXPECT_TRUE(WinSetClipbrdData(hab, buffer, CF_TEXTUTF8, CFI_POINTER));
    std::strcpy(buffer, "later");
    const auto* pszUtf8 = static_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXTUTF8));
    const auto* pszText = static_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
    ASSERT_NE(pszUtf8, nullptr);
    ASSERT_NE(pszText, nullptr);
    EXPECT_STREQ(pszUtf8, "first");
    EXPECT_STREQ(pszText, "first");
    EXPECT_TRUE(WinCloseClipbrd(hab));
    EXPECT_EQ(DesktopText(), QStringLiteral("first"));
}

struct RefusedCall {
    const char* name;
    bool open;         // the clipboard is open when the call is made
    ULONG fmt;
    ULONG fmtInfo;
    bool withData;
};

void PrintTo(const RefusedCall& c, std::ostream* os) { *os << c.name; }

const RefusedCall kRefusedSets[] = {
    {"not_open", false, CF_TEXTUTF8, CFI_POINTER, true},
    {"unknown_format", true, 99, CFI_POINTER, true},
    {"no_data", true, CF_TEXTUTF8, CFI_POINTER, false},
    {"not_a_pointer", true, CF_TEXT, 0, true},
};

class RefusedSets : public Clipboard, public ::testing::WithParamInterface<RefusedCall> {};

TEST_P(RefusedSets, LeaveTheDesktopClipboardAlone)
{
    const RefusedCall& c = GetParam();
    QGuiApplication::clipboard()->setText("kept");
    if (c.open) {
        ASSERT_TRUE(WinOpenClipbrd(hab));
    }
    EXPECT_FALSE(WinSetClipbrdData(hab, c.withData ? const_cast<char*>("lost") : nullptr, c.fmt, c.fmtInfo));
    EXPECT_NE(WinGetLastError(hab), 0u);
    if (c.open) {
        EXPECT_TRUE(WinCloseClipbrd(hab));
    }
    EXPECT_EQ(DesktopText(), QStringLiteral("kept"));
}

INSTANTIATE_TEST_SUITE_P(Clipboard, RefusedSets, ::testing::ValuesIn(kRefusedSets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clipboard, CallsNeedItOpenAndOpenOnce)
{
    EXPECT_FALSE(WinEmptyClipbrd(hab));
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), nullptr);
    EXPECT_FALSE(WinCloseClipbrd(hab));
    EXPECT_FALSE(WinOpenClipbrd(NULLHANDLE));
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_FALSE(WinOpenClipbrd(hab));
    EXPECT_TRUE(WinCloseClipbrd(hab));
    EXPECT_FALSE(WinCloseClipbrd(hab));
}

}  // namespace
