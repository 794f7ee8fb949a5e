// Static and button controls: their text, what they draw, what they tell
// their owner, and the colours and faces dropped on static text in the forms
// Linux desktops drag them.
#include <QCheckBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "tests/support/SimulatedDrop.h"

namespace {

using namespace dlgtest;

struct Notice {
    ULONG msg;
    USHORT id;
    USHORT code;  // WM_CONTROL: notification; WM_COMMAND/WM_HELP: source
    USHORT extra; // WM_COMMAND/WM_HELP: pointer flag
    HWND hwndControl;
};
std::vector<Notice>* notices = nullptr;

// Records the owner's notifications and keeps the dialog open.
MRESULT EXPENTRY NoticeDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CONTROL:
        notices->push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), 0, HWNDFROMMP(mp2)});
        return 0;
    case WM_COMMAND:
    case WM_HELP:
        notices->push_back({msg, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), NULLHANDLE});
        return 0;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

class DialogControls : public DialogSession {
protected:
    std::vector<Notice> seen;
    HWND dlg = NULLHANDLE;

    void SetUp() override
    {
        DialogSession::SetUp();
        notices = &seen;
        dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, NoticeDlgProc, TEST_MODULE, IDD_SAMPLE, nullptr);
        ASSERT_TRUE(dlg);
    }

    void TearDown() override
    {
        if (dlg) WinDestroyWindow(dlg);
        DialogSession::TearDown();
    }

    HWND item(ULONG id) const { return WinWindowFromID(dlg, id); }
    QWidget* widget(ULONG id) const { return pmwin::widgetOf(item(id)); }

    QColor centrePixel(ULONG id) const
    {
        QWidget* w = widget(id);
        const QImage image = w->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
};

TEST_F(DialogControls, TextRoundTripsThroughTheDialogItemCalls)
{
    struct Row {
        const char* name;
        ULONG id;
        const char* text;
    };
    const Row rows[] = {
        {"static text", IDC_BOTTOM, "Version 0.4"},
        {"push button", IDC_OTHER, "~Apply"},
        {"check box", IDC_AUTOCHECK, "Show title bar"},
        {"empty text", IDC_TOP, ""},
        {"UTF-8 text", IDC_BOTTOM, "Z\xC3\xBCrich \xE2\x80\x93 Gen\xC3\xA8ve"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WinSetDlgItemText(dlg, row.id, row.text));
        CHAR buffer[64] = "garbage";
        EXPECT_EQ(WinQueryDlgItemText(dlg, row.id, sizeof buffer, buffer), std::strlen(row.text));
        EXPECT_STREQ(buffer, row.text);
        EXPECT_EQ(WinQueryWindowTextLength(item(row.id)), LONG(std::strlen(row.text)));
    }
}

TEST_F(DialogControls, QueriedTextIsCutToTheBuffer)
{
    ASSERT_TRUE(WinSetDlgItemText(dlg, IDC_BOTTOM, "Horaveld"));
    CHAR small[5] = "";
    EXPECT_EQ(WinQueryDlgItemText(dlg, IDC_BOTTOM, sizeof small, small), 4u);
    EXPECT_STREQ(small, "Hora");
    // "Zürich": the ü takes bytes 1 and 2, so a cut after byte 2 leaves it out.
    ASSERT_TRUE(WinSetDlgItemText(dlg, IDC_BOTTOM, "Z\xC3\xBCrich"));
    CHAR three[3] = "";
    EXPECT_EQ(WinQueryDlgItemText(dlg, IDC_BOTTOM, sizeof three, three), 1u);
    EXPECT_STREQ(three, "Z") << "never half a character";
    CHAR none[1] = {'x'};
    EXPECT_EQ(WinQueryDlgItemText(dlg, 9999, sizeof none, none), 0u) << "no such item";
    EXPECT_EQ(none[0], '\0');
}

TEST_F(DialogControls, ButtonsShowTheMnemonicTheQtWay)
{
    auto* ok = qobject_cast<QPushButton*>(widget(DID_OK));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(ok->isDefault()) << "BS_DEFAULT";
    WinSetDlgItemText(dlg, DID_OK, "Fish & ~Chips");
    EXPECT_EQ(ok->text(), QStringLiteral("Fish && &Chips"));
}

TEST(MnemonicText, TildeBecomesAmpersand)
{
    struct Row {
        const char* name;
        const char* pm;
        const char* qt;
    };
    const Row rows[] = {
        {"no mnemonic", "Cancel", "Cancel"},
        {"first letter", "~Yes", "&Yes"},
        {"inside", "E~xit", "E&xit"},
        {"ampersand kept literal", "A&B", "A&&B"},
        {"doubled tilde is a tilde", "~~home", "~home"},
        {"tilde at the end dropped", "Done~", "Done"},
        {"empty", "", ""},
        {"UTF-8 letter", "~\xC3\x9C" "ber", "&\xC3\x9C" "ber"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pmwin::qtMnemonicText(row.pm), QString::fromUtf8(row.qt));
    }
}

TEST(ResourceIdText, OnlyHashAndDecimalDigits)
{
    struct Row {
        const char* name;
        const char* text;
        ULONG id;
    };
    const Row rows[] = {
        {"one digit", "#1", 1},       {"several digits", "#210", 210},  {"largest", "#65535", 65535},
        {"too large", "#65536", 0},   {"no hash", "5", 0},              {"hash alone", "#", 0},
        {"letters", "#1a", 0},        {"sign", "#-1", 0},               {"empty", "", 0},
        {"too long", "#0000001", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pmwin::resourceIdFromText(row.text), row.id);
    }
}

TEST_F(DialogControls, IconStaticLoadsAndDrawsThePointer)
{
    const HPOINTER hptr = HPOINTER(LONGFROMMR(WinSendMsg(item(IDC_ICON), SM_QUERYHANDLE, MPVOID, MPVOID)));
    ASSERT_TRUE(hptr);
    EXPECT_FALSE(pmwin::iconOf(hptr).isNull());
    EXPECT_EQ(centrePixel(IDC_ICON), QColor(255, 0, 0));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(item(IDC_NOICON), SM_QUERYHANDLE, MPVOID, MPVOID)), 0u)
        << "#99 names no pointer of the module";

    // A handle given by the program replaces the icon.
    const HPOINTER other = WinLoadPointer(HWND_DESKTOP, TEST_MODULE, ID_ICON);
    ASSERT_TRUE(other);
    WinSendMsg(item(IDC_NOICON), SM_SETHANDLE, MPFROMLONG(other), MPVOID);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(item(IDC_NOICON), SM_QUERYHANDLE, MPVOID, MPVOID)), other);
    EXPECT_EQ(centrePixel(IDC_NOICON), QColor(255, 0, 0));
}

TEST_F(DialogControls, RectangleFollowsTheForegroundColour)
{
    LONG green = 0x0000C000;
    ASSERT_TRUE(WinSetPresParam(item(IDC_RECT), PP_FOREGROUNDCOLOR, sizeof green, &green));
    EXPECT_EQ(centrePixel(IDC_RECT), QColor(0, 0xC0, 0));
    LONG blue = 0x000000FF;
    ASSERT_TRUE(WinSetPresParam(dlg, PP_FOREGROUNDCOLOR, sizeof blue, &blue));
    ASSERT_TRUE(WinRemovePresParam(item(IDC_RECT), PP_FOREGROUNDCOLOR));
    EXPECT_EQ(centrePixel(IDC_RECT), QColor(0, 0, 0xFF)) << "inherited from the dialog once its own is gone";
}

TEST_F(DialogControls, ControlsWithoutColoursFollowTheDesktopsPalette)
{
    QPalette theme = pmwin::widgetOf(dlg)->palette();
    theme.setColor(QPalette::WindowText, QColor(0x12, 0x34, 0x56));
    pmwin::widgetOf(dlg)->setPalette(theme);
    EXPECT_EQ(centrePixel(IDC_RECT), QColor(0x12, 0x34, 0x56)) << "a rectangle draws in the window text colour";
    EXPECT_EQ(widget(IDC_BOTTOM)->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));

    LONG yellow = 0x00FFFF00;
    ASSERT_TRUE(WinSetPresParam(item(IDC_BOTTOM), PP_BACKGROUNDCOLOR, sizeof yellow, &yellow));
    EXPECT_TRUE(widget(IDC_BOTTOM)->autoFillBackground()) << "static text fills its own background";
    const QImage text = widget(IDC_BOTTOM)->grab().toImage();
    EXPECT_EQ(text.pixelColor(text.width() - 1, 0), QColor(255, 255, 0));
    EXPECT_EQ(widget(IDC_BOTTOM)->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56))
        << "a background of its own leaves the text colour to the theme";
}

TEST_F(DialogControls, AnEmptyTextWithItsOwnColourIsAnOutlinedWell)
{
    WinSetWindowText(item(IDC_BOTTOM), "");
    const LONG white = 0x00FFFFFF;
    ASSERT_TRUE(WinSetPresParam(item(IDC_BOTTOM), PP_BACKGROUNDCOLOR, sizeof white, const_cast<LONG*>(&white)));
    const QImage well = widget(IDC_BOTTOM)->grab().toImage();
    EXPECT_EQ(well.pixelColor(well.width() / 2, well.height() / 2), QColor(255, 255, 255));
    EXPECT_NE(well.pixelColor(0, 0), QColor(255, 255, 255)) << "outlined, so a white well shows on a white page";
    EXPECT_NE(well.pixelColor(well.width() - 1, well.height() - 1), QColor(255, 255, 255));
}

TEST_F(DialogControls, CheckBoxesReportClicksAndOnlyAutoOnesToggle)
{
    struct Row {
        const char* name;
        ULONG id;
        ULONG afterClick;
    };
    const Row rows[] = {{"auto check box", IDC_AUTOCHECK, 1}, {"plain check box", IDC_PLAINCHECK, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        seen.clear();
        EXPECT_EQ(LONGFROMMR(WinSendMsg(item(row.id), BM_QUERYCHECK, MPVOID, MPVOID)), 0u);
        QTest::mouseClick(widget(row.id), Qt::LeftButton);
        EXPECT_EQ(LONGFROMMR(WinSendMsg(item(row.id), BM_QUERYCHECK, MPVOID, MPVOID)), row.afterClick);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].msg, ULONG(WM_CONTROL));
        EXPECT_EQ(seen[0].id, row.id);
        EXPECT_EQ(seen[0].code, BN_CLICKED);
        EXPECT_EQ(seen[0].hwndControl, item(row.id));
    }
}

TEST_F(DialogControls, CheckStateIsSetAndQueried)
{
    const HWND box = item(IDC_PLAINCHECK);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), MPVOID)), 0u) << "the previous state";
    EXPECT_EQ(LONGFROMMR(WinSendMsg(box, BM_QUERYCHECK, MPVOID, MPVOID)), 1u);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(widget(IDC_PLAINCHECK))->isChecked());
    EXPECT_EQ(LONGFROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(2), MPVOID)), 1u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(box, BM_QUERYCHECK, MPVOID, MPVOID)), 2u) << "indeterminate";
    EXPECT_EQ(LONGFROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(0), MPVOID)), 2u);
    EXPECT_TRUE(seen.empty()) << "setting the state is no click";
}

TEST_F(DialogControls, PushButtonsCommandAndHelpButtonsAskForHelp)
{
    QTest::mouseClick(widget(IDC_OTHER), Qt::LeftButton);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].msg, ULONG(WM_COMMAND));
    EXPECT_EQ(seen[0].id, IDC_OTHER);
    EXPECT_EQ(seen[0].code, CMDSRC_PUSHBUTTON);
    EXPECT_EQ(seen[0].extra, TRUE) << "from the pointer";

    seen.clear();
    QTest::mouseClick(widget(IDC_HELPBUTTON), Qt::LeftButton);
    pumpUntil([this] { return !seen.empty(); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].msg, ULONG(WM_HELP)) << "BS_HELP asks for help instead of a command";
    EXPECT_EQ(seen[0].id, IDC_HELPBUTTON);

    seen.clear();
    WinSendMsg(item(DID_CANCEL), BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, DID_CANCEL) << "BM_CLICK clicks";

    seen.clear();
    WinEnableWindow(item(DID_CANCEL), FALSE);
    WinSendMsg(item(DID_CANCEL), BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
    EXPECT_TRUE(seen.empty()) << "a disabled button cannot be clicked";
}

TEST_F(DialogControls, DefaultButtonMovesWithSetDefault)
{
    WinSendMsg(item(DID_OK), BM_SETDEFAULT, MPFROMSHORT(FALSE), MPVOID);
    WinSendMsg(item(IDC_OTHER), BM_SETDEFAULT, MPFROMSHORT(TRUE), MPVOID);
    bool fDefault = false;
    EXPECT_TRUE(pmwin::isPushButton(item(IDC_OTHER), &fDefault));
    EXPECT_TRUE(fDefault);
    EXPECT_TRUE(pmwin::isPushButton(item(DID_OK), &fDefault));
    EXPECT_FALSE(fDefault);
    EXPECT_FALSE(pmwin::isPushButton(item(IDC_AUTOCHECK), &fDefault)) << "a check box is no push button";

    WinSetFocus(HWND_DESKTOP, item(IDC_AUTOCHECK));
    QTest::keyClick(widget(IDC_AUTOCHECK), Qt::Key_Return);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, IDC_OTHER) << "Enter presses the new default button";
}

}  // namespace

namespace {

class GroupControls : public DialogControls {
protected:
    void SetUp() override
    {
        DialogSession::SetUp();
        notices = &seen;
        dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, NoticeDlgProc, TEST_MODULE, IDD_GROUPS, nullptr);
        ASSERT_TRUE(dlg);
    }

    ULONG checked(ULONG id) const { return LONGFROMMR(WinSendMsg(item(id), BM_QUERYCHECK, MPVOID, MPVOID)); }
};

TEST_F(GroupControls, AutoRadioButtonsClearTheOthersOfTheirGroupOnly)
{
    QTest::mouseClick(widget(IDC_THIRD), Qt::LeftButton);
    QTest::mouseClick(widget(IDC_SECOND), Qt::LeftButton);
    EXPECT_EQ(checked(IDC_SECOND), 1u);
    EXPECT_EQ(checked(IDC_THIRD), 1u) << "another group";
    QTest::mouseClick(widget(IDC_FIRST), Qt::LeftButton);
    EXPECT_EQ(checked(IDC_FIRST), 1u);
    EXPECT_EQ(checked(IDC_SECOND), 0u);
    EXPECT_EQ(checked(IDC_THIRD), 1u);
    QTest::mouseClick(widget(IDC_FIRST), Qt::LeftButton);
    EXPECT_EQ(checked(IDC_FIRST), 1u) << "clicking the checked one keeps it checked";
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].id, IDC_FIRST);
    EXPECT_EQ(seen[2].code, BN_CLICKED);
}

TEST_F(GroupControls, LabelMnemonicFocusesTheControlAfterIt)
{
    WinSetFocus(HWND_DESKTOP, item(IDC_CHECK));
    QWidget* frame = pmwin::widgetOf(dlg);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(widget(IDC_CHECK), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), item(IDC_FIRST));
}

TEST_F(GroupControls, LowEmptyGroupBoxIsAHorizontalRule)
{
    const QImage rule = widget(IDC_RULE)->grab().toImage();
    const QColor background = pmwin::widgetOf(dlg)->palette().color(QPalette::Window);
    auto rowIsBackground = [&](const QImage& image, int y) {
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background) return false;
        return true;
    };
    auto columnIsBackground = [&](const QImage& image, int x) {
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != background) return false;
        return true;
    };
    ASSERT_GE(rule.height(), 4);
    EXPECT_TRUE(rowIsBackground(rule, 0));
    EXPECT_TRUE(rowIsBackground(rule, rule.height() - 1));
    EXPECT_FALSE(rowIsBackground(rule, rule.height() / 2)) << "a line across the middle";
    EXPECT_FALSE(columnIsBackground(rule, rule.width() / 2));

    const QImage group = widget(IDC_GROUP)->grab().toImage();
    EXPECT_FALSE(columnIsBackground(group, 0) && columnIsBackground(group, 1)) << "a titled box has a left edge";
    EXPECT_FALSE(rowIsBackground(group, group.height() - 1) && rowIsBackground(group, group.height() - 2))
        << "and a bottom edge";
}

}  // namespace

namespace {

TEST_F(DialogControls, StaticTextShowsASystemColourAndFollowsAPaletteChange)
{
    const LONG window = SYSCLR_WINDOW;
    ASSERT_TRUE(WinSetPresParam(item(IDC_BOTTOM), PP_BACKGROUNDCOLORINDEX, sizeof window, const_cast<LONG*>(&window)));
    const LONG before = WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0);
    const QImage shown = widget(IDC_BOTTOM)->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, 0).rgb() & 0xFFFFFF, QRgb(before));

    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Base, QColor(0x20, 0x21, 0x22));
    QApplication::setPalette(dark);
    const QImage after = widget(IDC_BOTTOM)->grab().toImage();
    EXPECT_EQ(after.pixelColor(after.width() - 1, 0), QColor(0x20, 0x21, 0x22)) << "the new desktop colour";
}

// Drops on the sample dialog's controls.
class StaticDrops : public DialogControls {
protected:
    bool Drop(ULONG id, const QMimeData& data) const { return SimulateDrop(pmwin::widgetOf(item(id)), data); }

    std::optional<LONG> OwnBackground(ULONG id) const
    {
        LONG rgb = 0;
        ULONG found = 0;
        if (WinQueryPresParam(item(id), PP_BACKGROUNDCOLOR, 0, &found, sizeof rgb, &rgb, QPF_NOINHERIT) != sizeof rgb)
            return std::nullopt;
        return rgb;
    }

    std::string OwnFont(ULONG id) const
    {
        CHAR sz[64] = "";
        ULONG found = 0;
        WinQueryPresParam(item(id), PP_FONTNAMESIZE, 0, &found, sizeof sz - 1, sz, QPF_NOINHERIT);
        return sz;
    }
};

// WenQuanYi's monospaced face by its traditional Chinese name: 8 characters, 24 bytes of UTF-8.
#define kMonoHei "\u6587\u6cc9\u9a5b\u7b49\u5bec\u5fae\u7c73\u9ed1"

std::unique_ptr<QMimeData> TextData(const char* text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromUtf8(text));
    return data;
}

// GTK's application/x-color: red, green, blue, alpha as 16-bit values.
std::unique_ptr<QMimeData> GtkColourData(quint16 r, quint16 g, quint16 b)
{
    const quint16 values[4] = {r, g, b, 0xFFFF};
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("application/x-color"),
                  QByteArray(reinterpret_cast<const char*>(values), sizeof values));
    return data;
}

std::unique_ptr<QMimeData> ShortColourData()
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("application/x-color"), QByteArray("\x01\x02\x03\x04", 4));
    return data;
}

TEST_F(StaticDrops, AColourSetsTheBackgroundInEveryForm)
{
    auto qtColour = std::make_unique<QMimeData>();
    qtColour->setColorData(QColor(0x12, 0x34, 0x56));
    struct Row {
        const char* name;
        std::unique_ptr<QMimeData> data;
        LONG rgb;
    } rows[] = {
        {"Qt's colour drag", std::move(qtColour), 0x123456},
        {"GTK's 16-bit colour", GtkColourData(0xABFF, 0xCD00, 0xEF80), 0xABCDEF},
        {"text #rrggbb", TextData("#1a2B3c"), 0x1A2B3C},
        {"text with blanks around it", TextData(" #00ff80\n"), 0x00FF80},
    };
    for (Row& r : rows) {
        ASSERT_TRUE(WinRemovePresParam(item(IDC_BOTTOM), PP_BACKGROUNDCOLOR) || !OwnBackground(IDC_BOTTOM));
        EXPECT_TRUE(Drop(IDC_BOTTOM, *r.data)) << r.name;
        EXPECT_EQ(OwnBackground(IDC_BOTTOM), r.rgb) << r.name;
        EXPECT_EQ(OwnFont(IDC_BOTTOM), "") << r.name << ": the font is left alone";
    }
    const QImage shown = pmwin::widgetOf(item(IDC_BOTTOM))->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, 0), QColor(0x00, 0xFF, 0x80)) << "the control shows it";
}

TEST_F(StaticDrops, AFaceNameSetsTheFontKeepingThePointSize)
{
    struct Row {
        const char* name;
        ULONG id;
        const char* face;
        const char* font;
    } rows[] = {
        {"dialog face at the palette's 9 points", IDC_BOTTOM, "WarpSans Bold", "9.WarpSans Bold"},
        {"other faces at 10 points", IDC_BOTTOM, "Helvetica", "10.Helvetica"},
        {"the dialog face is told apart by its exact name", IDC_BOTTOM, "Warpsans", "10.Warpsans"},
        {"an installed face", IDC_BOTTOM, "DejaVu Serif", "10.DejaVu Serif"},
        {"the control's own size stays", IDC_SERIF, " Helvetica ", "12.Helvetica"},
        {"a face of 31 bytes fills a face field", IDC_BOTTOM, "DejaVu Sans Mono Bold Strikeout",
         "10.DejaVu Sans Mono Bold Strikeout"},
        {"31 bytes of UTF-8 in 15 characters", IDC_BOTTOM, kMonoHei " Italic", "10." kMonoHei " Italic"},
    };
    for (const Row& r : rows) {
        WinRemovePresParam(item(IDC_BOTTOM), PP_FONTNAMESIZE);
        EXPECT_TRUE(Drop(r.id, *TextData(r.face))) << r.name;
        EXPECT_EQ(OwnFont(r.id), r.font) << r.name;
        EXPECT_FALSE(OwnBackground(r.id)) << r.name << ": the colour is left alone";
    }
}

TEST_F(StaticDrops, OtherDataAndOtherControlsAreRefused)
{
    struct Row {
        const char* name;
        ULONG id;
        std::unique_ptr<QMimeData> data;
    } rows[] = {
        {"a colour text one digit short", IDC_BOTTOM, TextData("#12345")},
        {"a colour name", IDC_BOTTOM, TextData("red")},
        {"a text naming no face", IDC_BOTTOM, TextData("No Such Face Anywhere")},
        {"a face on two lines", IDC_BOTTOM, TextData("Helvetica\nBold")},
        {"a face of 32 bytes, one more than a face field holds", IDC_BOTTOM,
         TextData("DejaVu Sans Mono Bold Underscore")},
        {"36 bytes of UTF-8 in 20 characters", IDC_BOTTOM, TextData(kMonoHei " Bold Italic")},
        {"empty text", IDC_BOTTOM, TextData("")},
        {"a colour too short to hold red, green and blue", IDC_BOTTOM, ShortColourData()},
        {"a rectangle takes no drops", IDC_RECT, TextData("#102030")},
    };
    for (Row& r : rows) {
        EXPECT_FALSE(Drop(r.id, *r.data)) << r.name;
        EXPECT_FALSE(OwnBackground(r.id)) << r.name;
        EXPECT_EQ(OwnFont(r.id), "") << r.name;
    }
}

}  // namespace
