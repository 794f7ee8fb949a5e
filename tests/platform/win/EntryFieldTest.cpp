// Entry fields: the text limit in bytes of UTF-8, the window text, EN_CHANGE
// and the focus notifications, read-only fields and the keys a dialog needs.
#include <QLineEdit>

#include <cstring>
#include <functional>
#include <string>

#include "ControlNoticesFixture.h"
#include "platform/win/controls/ControlEntryField.h"

namespace {

using namespace ctltest;

constexpr ULONG IDC_LIMIT5 = 10;    // ENTRYFDATA limit 5
constexpr ULONG IDC_DEFAULT = 11;   // no control data: PM's 32
constexpr ULONG IDC_SHORTCTL = 12;  // control data too short to hold a limit
constexpr ULONG IDC_READONLY = 13;
constexpr ULONG IDC_PLAIN = 14;     // no margin

const ENTRYFDATA limit5 = {sizeof(ENTRYFDATA), 5, 0, 0};
const ENTRYFDATA tooShort = {2, 5, 0, 0};

constexpr ULONG fieldStyle = ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_VISIBLE;

class EntryFields : public ControlDialog {
protected:
    void SetUp() override
    {
        ControlDialog::SetUp();
        load({
            {WC_ENTRYFIELD, "", IDC_LIMIT5, 4, 80, 100, 8, fieldStyle, nullptr, &limit5},
            {WC_ENTRYFIELD, "", IDC_DEFAULT, 4, 64, 100, 8, fieldStyle, nullptr},
            {WC_ENTRYFIELD, "", IDC_SHORTCTL, 4, 48, 100, 8, fieldStyle, nullptr, &tooShort},
            {WC_ENTRYFIELD, "Fixed", IDC_READONLY, 4, 32, 100, 8, fieldStyle | ES_READONLY, nullptr},
            {WC_ENTRYFIELD, "", IDC_PLAIN, 4, 16, 100, 8, ES_AUTOSCROLL | WS_TABSTOP | WS_VISIBLE, nullptr},
        });
    }

    std::string text(ULONG id) const
    {
        CHAR buffer[256] = "";
        WinQueryDlgItemText(dlg, id, sizeof buffer, buffer);
        return buffer;
    }

    QLineEdit* edit(ULONG id) const { return qobject_cast<QLineEdit*>(widget(id)); }
};

TEST_F(EntryFields, TemplateLimitOrPmDefault)
{
    struct Row {
        const char* name;
        ULONG id;
        size_t limit;
    };
    const Row rows[] = {
        {"ENTRYFDATA of the template", IDC_LIMIT5, 5},
        {"no control data", IDC_DEFAULT, 32},
        {"control data without a limit", IDC_SHORTCTL, 32},
    };
    const std::string longText(100, 'x');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WinSetDlgItemText(dlg, row.id, longText.c_str()));
        EXPECT_EQ(text(row.id), std::string(row.limit, 'x'));
    }
}

// The limit counts bytes; a character that does not fit whole is left out.
TEST_F(EntryFields, SetTextIsCutOnCharacterBoundaries)
{
    struct Row {
        const char* name;
        const char* set;
        const char* kept;
    };
    const Row rows[] = {
        {"ASCII fits", "Paris", "Paris"},
        {"ASCII cut", "Toronto", "Toron"},
        {"two-byte letters fit", "\xC3\xA4\xC3\xB6", "\xC3\xA4\xC3\xB6"},                          // äö
        {"third two-byte letter left out", "\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\xA4\xC3\xB6"},     // äöü
        {"two-byte letter at the end fits", "abc\xC3\xA4", "abc\xC3\xA4"},
        {"two-byte letter over the end", "abcd\xC3\xA4", "abcd"},
        {"three-byte CJK cut", "\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1"},                      // 東京
        {"four-byte emoji fits", "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80"},
        {"four-byte emoji over the end", "ab\xF0\x9F\x98\x80", "ab"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WinSetDlgItemText(dlg, IDC_LIMIT5, row.set));
        EXPECT_EQ(text(IDC_LIMIT5), row.kept);
        EXPECT_EQ(WinQueryWindowTextLength(item(IDC_LIMIT5)), LONG(std::strlen(row.kept)));
    }
}

TEST(CutToByteLimit, WholeCodePointsOnly)
{
    struct Row {
        const char* name;
        const char16_t* text;
        size_t limit;
        const char16_t* kept;
    };
    const Row rows[] = {
        {"zero limit", u"abc", 0, u""},
        {"surrogate pair kept whole", u"\U0001F600x", 4, u"\U0001F600"},
        {"surrogate pair not split", u"x\U0001F600", 4, u"x"},
        {"combining mark counts alone", u"e\u0301", 1, u"e"},
        {"limit beyond the text", u"ab", 10, u"ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pmwin::cutToByteLimit(QString::fromUtf16(row.text), row.limit), QString::fromUtf16(row.kept));
    }
}

TEST_F(EntryFields, SetTextLimitCutsWhatNoLongerFits)
{
    const HWND field = item(IDC_DEFAULT);
    ASSERT_TRUE(WinSetWindowText(field, "Z\xC3\xBCrich"));  // Zürich, 7 bytes
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(2), MPVOID)));
    EXPECT_EQ(text(IDC_DEFAULT), "Z") << "the ü would not fit whole";
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(127), MPVOID)));
    const std::string description(127, 'd');
    ASSERT_TRUE(WinSetWindowText(field, (description + "overflow").c_str()));
    EXPECT_EQ(text(IDC_DEFAULT), description);
}

TEST_F(EntryFields, TypingStopsAtTheLimit)
{
    focus(IDC_LIMIT5);
    typeText(edit(IDC_LIMIT5), QString::fromUtf8("ab\xC3\xA4\xC3\xB6"));  // a b ä ö: 6 bytes
    EXPECT_EQ(text(IDC_LIMIT5), "ab\xC3\xA4") << "the ö would pass 5 bytes";
    QTest::keyClicks(edit(IDC_LIMIT5), "c");
    EXPECT_EQ(text(IDC_LIMIT5), "ab\xC3\xA4" "c");
    QTest::keyClicks(edit(IDC_LIMIT5), "d");
    EXPECT_EQ(text(IDC_LIMIT5), "ab\xC3\xA4" "c");
}

TEST_F(EntryFields, TypingReplacesTheSelection)
{
    WinSetDlgItemText(dlg, IDC_DEFAULT, "15:04");
    focus(IDC_DEFAULT);
    ASSERT_TRUE(WinSendMsg(item(IDC_DEFAULT), EM_SETSEL, MPFROM2SHORT(0, 5), MPVOID));
    QTest::keyClicks(edit(IDC_DEFAULT), "9:30");
    EXPECT_EQ(text(IDC_DEFAULT), "9:30");
}

TEST_F(EntryFields, WindowTextCallsReachTheField)
{
    const HWND field = item(IDC_DEFAULT);
    ASSERT_TRUE(WinSetWindowText(field, "Asia/Tokyo"));
    EXPECT_EQ(edit(IDC_DEFAULT)->text(), QStringLiteral("Asia/Tokyo"));
    edit(IDC_DEFAULT)->setText(QString::fromUtf8("K\xC3\xB8" "benhavn"));  // as if typed
    CHAR buffer[32] = "";
    EXPECT_EQ(WinQueryWindowText(field, sizeof buffer, buffer), LONG(std::strlen("K\xC3\xB8" "benhavn")));
    EXPECT_STREQ(buffer, "K\xC3\xB8" "benhavn");
    CHAR small[4] = "";
    EXPECT_EQ(WinQueryDlgItemText(dlg, IDC_DEFAULT, sizeof small, small), 3u);
    EXPECT_STREQ(small, "K\xC3\xB8");
}

TEST_F(EntryFields, ChangeIsToldOncePerChange)
{
    struct Row {
        const char* name;
        std::function<void()> act;
        size_t changes;
        bool queryChanged;
    };
    const Row rows[] = {
        {"program sets a new text", [this] { WinSetDlgItemText(dlg, IDC_DEFAULT, "JST-9"); }, 1, true},
        {"program sets the same text",
         [this] { WinSetDlgItemText(dlg, IDC_DEFAULT, "start"); }, 0, false},
        {"user types one letter", [this] { QTest::keyClick(edit(IDC_DEFAULT), Qt::Key_X); }, 1, true},
        {"user types two letters", [this] { QTest::keyClicks(edit(IDC_DEFAULT), "ab"); }, 2, true},
        {"a text cut to the limit",
         [this] { WinSetDlgItemText(dlg, IDC_DEFAULT, std::string(40, 'y').c_str()); }, 1, true},
    };
    focus(IDC_DEFAULT);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinSetDlgItemText(dlg, IDC_DEFAULT, "start");
        WinSendDlgItemMsg(dlg, IDC_DEFAULT, EM_QUERYCHANGED, MPVOID, MPVOID);
        seen.clear();
        row.act();
        EXPECT_EQ(codesFrom(IDC_DEFAULT), std::vector<USHORT>(row.changes, EN_CHANGE));
        EXPECT_EQ(bool(LONGFROMMR(WinSendDlgItemMsg(dlg, IDC_DEFAULT, EM_QUERYCHANGED, MPVOID, MPVOID))),
                  row.queryChanged);
        EXPECT_FALSE(LONGFROMMR(WinSendDlgItemMsg(dlg, IDC_DEFAULT, EM_QUERYCHANGED, MPVOID, MPVOID)))
            << "asking resets the flag";
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().hwnd, item(IDC_DEFAULT)) << "the notification carries the field";
}

TEST_F(EntryFields, FocusIsToldOnArrivalAndDeparture)
{
    focus(IDC_LIMIT5);
    seen.clear();
    WinSetFocus(HWND_DESKTOP, item(IDC_DEFAULT));
    EXPECT_EQ(codesFrom(IDC_LIMIT5), std::vector<USHORT>{EN_KILLFOCUS});
    EXPECT_EQ(codesFrom(IDC_DEFAULT), std::vector<USHORT>{EN_SETFOCUS});
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), item(IDC_DEFAULT));
}

TEST_F(EntryFields, ReadOnlyFieldTakesNoTyping)
{
    focus(IDC_READONLY);
    QTest::keyClicks(edit(IDC_READONLY), "abc");
    EXPECT_EQ(text(IDC_READONLY), "Fixed");
    EXPECT_TRUE(LONGFROMMR(WinSendDlgItemMsg(dlg, IDC_READONLY, EM_QUERYREADONLY, MPVOID, MPVOID)));
    EXPECT_TRUE(LONGFROMMR(WinSendDlgItemMsg(dlg, IDC_READONLY, EM_SETREADONLY, MPFROMSHORT(FALSE), MPVOID)))
        << "answers the previous state";
    QTest::keyClicks(edit(IDC_READONLY), "!");
    EXPECT_EQ(text(IDC_READONLY), "Fixed!");
    EXPECT_TRUE(WinSetDlgItemText(dlg, IDC_READONLY, "Set")) << "the program still sets the text";
}

TEST_F(EntryFields, EnterAndEscapeReachTheDialog)
{
    expectEnterAndEscapeReachTheDialog(IDC_DEFAULT);
}

// The template gives the height of the text; the margin's border lies
// outside it, so a field of one line's height still shows its text whole.
TEST_F(EntryFields, MarginLeavesRoomForTheText)
{
    QLineEdit* framed = edit(IDC_DEFAULT);
    QLineEdit* plain = edit(IDC_PLAIN);
    EXPECT_TRUE(framed->hasFrame());
    EXPECT_FALSE(plain->hasFrame());
    EXPECT_GE(framed->height(), framed->minimumSizeHint().height());
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(item(IDC_PLAIN), &swp));
    EXPECT_EQ(plain->height(), swp.cy) << "a field without margin keeps the template's rectangle";
    EXPECT_GT(framed->height(), plain->height());
    EXPECT_GT(framed->width(), plain->width());
}

}  // namespace
