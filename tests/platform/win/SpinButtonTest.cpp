// Spin buttons: limits, what SPBM_QUERYVALUE accepts and how it updates the
// field, the notifications, and spinning with the keys and the wheel.
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

#include <functional>
#include <optional>
#include <string>

#include "ControlNoticesFixture.h"
#include "platform/win/controls/ControlSpinButton.h"

namespace {

using namespace ctltest;

constexpr ULONG IDC_THRESHOLD = 206;  // numeric, 0 … 500
constexpr ULONG IDC_LATITUDE = 703;   // numeric, −90 … 90
constexpr ULONG IDC_ANYTEXT = 20;     // all characters
constexpr ULONG IDC_ENTRY = 21;       // an entry field to move the focus to

constexpr ULONG spinStyle = SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTRIGHT | SPBS_FASTSPIN | WS_TABSTOP | WS_VISIBLE;

class SpinButtons : public ControlDialog {
protected:
    void SetUp() override
    {
        ControlDialog::SetUp();
        load({
            {WC_SPINBUTTON, "", IDC_THRESHOLD, 4, 80, 40, 12, spinStyle, nullptr},
            {WC_SPINBUTTON, "", IDC_LATITUDE, 4, 60, 40, 12, spinStyle, nullptr},
            {WC_SPINBUTTON, "", IDC_ANYTEXT, 4, 40, 40, 12, SPBS_MASTER | WS_TABSTOP | WS_VISIBLE, nullptr},
            {WC_ENTRYFIELD, "", IDC_ENTRY, 60, 80, 60, 8, ES_MARGIN | WS_TABSTOP | WS_VISIBLE, nullptr},
        });
        limits(IDC_THRESHOLD, 0, 500);
        limits(IDC_LATITUDE, -90, 90);
        limits(IDC_ANYTEXT, 0, 500);
        seen.clear();
    }

    BOOL limits(ULONG id, LONG lower, LONG upper)
    {
        return BOOL(LONGFROMMR(WinSendDlgItemMsg(dlg, id, SPBM_SETLIMITS, MPFROMLONG(upper), MPFROMLONG(lower))));
    }

    void setValue(ULONG id, LONG value) { WinSendDlgItemMsg(dlg, id, SPBM_SETCURRENTVALUE, MPFROMLONG(value), MPVOID); }

    // SPBM_QUERYVALUE into a LONG; the value is written in every case.
    BOOL query(ULONG id, USHORT flags, LONG* value)
    {
        *value = -12345;
        return BOOL(LONGFROMMR(WinSendDlgItemMsg(dlg, id, SPBM_QUERYVALUE, MPFROMP(value), MPFROM2SHORT(0, flags))));
    }

    std::string field(ULONG id) const
    {
        CHAR buffer[64] = "";
        WinQueryDlgItemText(dlg, id, sizeof buffer, buffer);
        return buffer;
    }

    QAbstractSpinBox* spin(ULONG id) const { return qobject_cast<QAbstractSpinBox*>(widget(id)); }
};

// Clicks the up or down arrow of a spin button as the desktop's style draws it.
void clickArrow(QAbstractSpinBox* w, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox opt;
    opt.initFrom(w);
    opt.subControls = QStyle::SC_All;
    opt.buttonSymbols = w->buttonSymbols();
    opt.frame = w->hasFrame();
    const QRect r = w->style()->subControlRect(QStyle::CC_SpinBox, &opt, arrow, w);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, r.center());
}

TEST_F(SpinButtons, LimitsHoldTheValue)
{
    struct Row {
        const char* name;
        LONG lower, upper;
        const char* fieldBefore;
        BOOL accepted;
        LONG valueAfter;
    };
    const Row rows[] = {
        {"value inside the new limits stays", 0, 100, "42", TRUE, 42},
        {"value above moves to the upper limit", 0, 12, "42", TRUE, 12},
        {"value below moves to the lower limit", 50, 60, "42", TRUE, 50},
        {"a typed valid number becomes the value", 0, 100, "77", TRUE, 77},
        {"a typed number above is held at the limit", 0, 100, "700", TRUE, 100},
        {"malformed text gives way to the value", 0, 100, "4x", TRUE, 42},
        {"one value only", 7, 7, "42", TRUE, 7},
        {"upper below lower refused", 10, 5, "42", FALSE, 42},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(limits(IDC_ANYTEXT, 0, 500));
        setValue(IDC_ANYTEXT, 42);
        WinSetDlgItemText(dlg, IDC_ANYTEXT, row.fieldBefore);
        EXPECT_EQ(limits(IDC_ANYTEXT, row.lower, row.upper), row.accepted);
        LONG value = 0;
        if (row.accepted) {
            EXPECT_TRUE(query(IDC_ANYTEXT, SPBQ_DONOTUPDATE, &value));
            EXPECT_EQ(value, row.valueAfter);
            EXPECT_EQ(field(IDC_ANYTEXT), std::to_string(row.valueAfter));
        }
    }
}

TEST_F(SpinButtons, SetCurrentValueKeepsInsideTheLimits)
{
    struct Row {
        const char* name;
        ULONG id;
        LONG set;
        LONG shown;
    };
    const Row rows[] = {
        {"inside", IDC_THRESHOLD, 120, 120},   {"lower limit", IDC_THRESHOLD, 0, 0},
        {"upper limit", IDC_THRESHOLD, 500, 500}, {"above", IDC_THRESHOLD, 501, 500},
        {"below", IDC_THRESHOLD, -1, 0},       {"negative inside", IDC_LATITUDE, -33, -33},
        {"negative below", IDC_LATITUDE, -91, -90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setValue(row.id, row.set);
        EXPECT_EQ(field(row.id), std::to_string(row.shown));
        LONG value = 0;
        EXPECT_TRUE(query(row.id, SPBQ_UPDATEIFVALID, &value));
        EXPECT_EQ(value, row.shown);
    }
}

// The field holds 42 from the program; then the text of the row is in it.
TEST_F(SpinButtons, QueryValueJudgesTheField)
{
    struct Row {
        const char* name;
        const char* typed;
        USHORT flags;
        BOOL valid;
        LONG value;
        const char* fieldAfter;
    };
    const Row rows[] = {
        // valid
        {"valid, always update", "120", SPBQ_ALWAYSUPDATE, TRUE, 120, "120"},
        {"valid, update if valid", "120", SPBQ_UPDATEIFVALID, TRUE, 120, "120"},
        {"valid, do not update", "120", SPBQ_DONOTUPDATE, TRUE, 120, "120"},
        {"leading zeros rewritten", "007", SPBQ_UPDATEIFVALID, TRUE, 7, "7"},
        {"leading zeros kept without update", "007", SPBQ_DONOTUPDATE, TRUE, 7, "007"},
        {"blanks around", " 8 ", SPBQ_ALWAYSUPDATE, TRUE, 8, "8"},
        // bounds
        {"lower limit", "0", SPBQ_ALWAYSUPDATE, TRUE, 0, "0"},
        {"upper limit", "500", SPBQ_ALWAYSUPDATE, TRUE, 500, "500"},
        // out of range
        {"above, always update", "501", SPBQ_ALWAYSUPDATE, FALSE, 500, "500"},
        {"below, always update", "-1", SPBQ_ALWAYSUPDATE, FALSE, 0, "0"},
        {"far above, always update", "99999999999999", SPBQ_ALWAYSUPDATE, FALSE, 500, "500"},
        {"above, update if valid", "501", SPBQ_UPDATEIFVALID, FALSE, 42, "501"},
        {"above, do not update", "501", SPBQ_DONOTUPDATE, FALSE, 42, "501"},
        // malformed
        {"letters, always update", "12a", SPBQ_ALWAYSUPDATE, FALSE, 42, "42"},
        {"sign alone, always update", "-", SPBQ_ALWAYSUPDATE, FALSE, 42, "42"},
        {"two numbers, always update", "1 2", SPBQ_ALWAYSUPDATE, FALSE, 42, "42"},
        {"letters, update if valid", "12a", SPBQ_UPDATEIFVALID, FALSE, 42, "12a"},
        {"letters, do not update", "12a", SPBQ_DONOTUPDATE, FALSE, 42, "12a"},
        // empty
        {"empty, always update", "", SPBQ_ALWAYSUPDATE, FALSE, 42, "42"},
        {"empty, update if valid", "", SPBQ_UPDATEIFVALID, FALSE, 42, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setValue(IDC_ANYTEXT, 42);
        WinSetDlgItemText(dlg, IDC_ANYTEXT, row.typed);
        LONG value = 0;
        EXPECT_EQ(query(IDC_ANYTEXT, row.flags, &value), row.valid);
        EXPECT_EQ(value, row.value);
        EXPECT_EQ(field(IDC_ANYTEXT), row.fieldAfter);
    }
}

TEST_F(SpinButtons, QueryValueIntoTextOrNowhere)
{
    setValue(IDC_THRESHOLD, 42);
    WinSetDlgItemText(dlg, IDC_THRESHOLD, "0123");
    CHAR text[3] = "";
    EXPECT_TRUE(LONGFROMMR(WinSendDlgItemMsg(dlg, IDC_THRESHOLD, SPBM_QUERYVALUE, MPFROMP(text),
                                             MPFROM2SHORT(sizeof text, SPBQ_ALWAYSUPDATE))));
    EXPECT_STREQ(text, "12") << "the updated field, cut to the buffer";
    WinSetDlgItemText(dlg, IDC_THRESHOLD, "600");
    EXPECT_FALSE(LONGFROMMR(
        WinSendDlgItemMsg(dlg, IDC_THRESHOLD, SPBM_QUERYVALUE, MPVOID, MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE))));
    EXPECT_EQ(field(IDC_THRESHOLD), "500") << "no storage, but the field is still updated";
}

TEST(SpinNumber, DecimalWithOptionalSign)
{
    struct Row {
        const char* name;
        const char* text;
        std::optional<long long> number;
    };
    const Row rows[] = {
        {"digits", "255", 255},          {"minus", "-90", -90},        {"plus", "+5", 5},
        {"blanks", "  12  ", 12},        {"zero", "0", 0},             {"empty", "", std::nullopt},
        {"blanks only", "   ", std::nullopt}, {"sign only", "+", std::nullopt}, {"inner blank", "1 2", std::nullopt},
        {"letter", "1e3", std::nullopt}, {"two signs", "--1", std::nullopt},
        {"saturates beyond LONG", "123456789012345678901234567890", 1LL << 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pmwin::parseSpinNumber(row.text), row.number);
    }
}

TEST_F(SpinButtons, ChangeIsToldOncePerChange)
{
    struct Row {
        const char* name;
        std::function<void()> act;
        std::vector<USHORT> codes;
    };
    const Row rows[] = {
        {"program sets a new value", [this] { setValue(IDC_THRESHOLD, 43); }, {SPBN_CHANGE}},
        {"program sets the same value", [this] { setValue(IDC_THRESHOLD, 42); }, {}},
        {"program sets new limits that move the value", [this] { limits(IDC_THRESHOLD, 0, 10); }, {SPBN_CHANGE}},
        {"program sets the text", [this] { WinSetDlgItemText(dlg, IDC_THRESHOLD, "7"); }, {SPBN_CHANGE}},
        {"user types a digit", [this] { QTest::keyClick(spin(IDC_THRESHOLD), Qt::Key_5); }, {SPBN_CHANGE}},
        {"query rewriting the field",
         [this] {
             WinSetDlgItemText(dlg, IDC_THRESHOLD, "600");
             seen.clear();
             LONG value;
             query(IDC_THRESHOLD, SPBQ_ALWAYSUPDATE, &value);
         },
         {}},
        {"user presses Up",
         [this] { QTest::keyClick(spin(IDC_THRESHOLD), Qt::Key_Up); },
         {SPBN_UPARROW, SPBN_CHANGE, SPBN_ENDSPIN}},
        {"user clicks the up arrow",
         [this] { clickArrow(spin(IDC_THRESHOLD), QStyle::SC_SpinBoxUp); },
         {SPBN_UPARROW, SPBN_CHANGE, SPBN_ENDSPIN}},
        {"user clicks the down arrow",
         [this] { clickArrow(spin(IDC_THRESHOLD), QStyle::SC_SpinBoxDown); },
         {SPBN_DOWNARROW, SPBN_CHANGE, SPBN_ENDSPIN}},
        {"program spins", [this] { WinSendDlgItemMsg(dlg, IDC_THRESHOLD, SPBM_SPINUP, MPFROMLONG(2), MPVOID); },
         {SPBN_CHANGE}},
    };
    focus(IDC_THRESHOLD);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        limits(IDC_THRESHOLD, 0, 500);
        setValue(IDC_THRESHOLD, 42);
        spin(IDC_THRESHOLD)->selectAll();
        seen.clear();
        row.act();
        EXPECT_EQ(codesFrom(IDC_THRESHOLD), row.codes);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().hwnd, item(IDC_THRESHOLD));
}

// An owner that reads the value, always updating, on every change (as a
// colour dialog does) sees each typed value and holds one beyond the limit
// at the limit, without hearing its own rewrite.
TEST_F(SpinButtons, OwnerQueryingOnEveryChangeHoldsTheLimit)
{
    std::vector<LONG> read;
    onControl = [&read](HWND hwndDlg, USHORT id, USHORT code) {
        if (id != IDC_THRESHOLD || code != SPBN_CHANGE) return;
        LONG value = -1;
        WinSendDlgItemMsg(hwndDlg, id, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE));
        read.push_back(value);
    };
    limits(IDC_THRESHOLD, 0, 255);
    setValue(IDC_THRESHOLD, 16);
    focus(IDC_THRESHOLD);
    spin(IDC_THRESHOLD)->selectAll();
    read.clear();
    QTest::keyClicks(spin(IDC_THRESHOLD), "256");
    EXPECT_EQ(read, (std::vector<LONG>{2, 25, 255}));
    EXPECT_EQ(field(IDC_THRESHOLD), "255");
}

TEST_F(SpinButtons, KeysAndWheelSpinAndWrap)
{
    struct Row {
        const char* name;
        LONG start;
        std::function<void(QAbstractSpinBox*)> act;
        LONG after;
    };
    auto wheel = [](int notches) {
        return [notches](QAbstractSpinBox* w) {
            const QPointF centre(w->width() / 2.0, w->height() / 2.0);
            QWheelEvent event(centre, w->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &event);
        };
    };
    auto key = [](Qt::Key k) { return [k](QAbstractSpinBox* w) { QTest::keyClick(w, k); }; };
    const Row rows[] = {
        {"Up", 5, key(Qt::Key_Up), 6},
        {"Down", 5, key(Qt::Key_Down), 4},
        {"Up at the upper limit wraps", 500, key(Qt::Key_Up), 0},
        {"Down at the lower limit wraps", 0, key(Qt::Key_Down), 500},
        {"Page Up", 100, key(Qt::Key_PageUp), 110},
        {"Page Down past the lower limit wraps", 5, key(Qt::Key_PageDown), 496},
        {"up arrow", 5, [](QAbstractSpinBox* w) { clickArrow(w, QStyle::SC_SpinBoxUp); }, 6},
        {"down arrow at the lower limit wraps", 0,
         [](QAbstractSpinBox* w) { clickArrow(w, QStyle::SC_SpinBoxDown); }, 500},
        {"wheel up", 5, wheel(1), 6},
        {"wheel down two notches", 5, wheel(-2), 3},
        {"wheel up at the upper limit wraps", 500, wheel(1), 0},
    };
    focus(IDC_THRESHOLD);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setValue(IDC_THRESHOLD, row.start);
        row.act(spin(IDC_THRESHOLD));
        EXPECT_EQ(field(IDC_THRESHOLD), std::to_string(row.after));
    }
}

TEST_F(SpinButtons, SpinningStartsFromTheField)
{
    struct Row {
        const char* name;
        const char* typed;
        LONG after;
    };
    const Row rows[] = {
        {"a typed value", "250", 251},
        {"a typed value above the limit", "900", 0},
        {"malformed text: from the value", "", 43},
    };
    focus(IDC_THRESHOLD);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setValue(IDC_THRESHOLD, 42);
        WinSetDlgItemText(dlg, IDC_THRESHOLD, row.typed);
        QTest::keyClick(spin(IDC_THRESHOLD), Qt::Key_Up);
        EXPECT_EQ(field(IDC_THRESHOLD), std::to_string(row.after));
    }
}

TEST_F(SpinButtons, NumericFieldTakesDigitsAndMinusOnly)
{
    focus(IDC_LATITUDE);
    WinSetDlgItemText(dlg, IDC_LATITUDE, "");
    QTest::keyClicks(spin(IDC_LATITUDE), "-4a5.");
    EXPECT_EQ(field(IDC_LATITUDE), "-45");
    LONG value = 0;
    EXPECT_TRUE(query(IDC_LATITUDE, SPBQ_ALWAYSUPDATE, &value));
    EXPECT_EQ(value, -45);

    focus(IDC_ANYTEXT);
    WinSetDlgItemText(dlg, IDC_ANYTEXT, "");
    QTest::keyClicks(spin(IDC_ANYTEXT), "4a");
    EXPECT_EQ(field(IDC_ANYTEXT), "4a") << "any character without SPBS_NUMERICONLY";
}

TEST_F(SpinButtons, FocusIsToldAndTypedValueCanBeReadOnLeaving)
{
    focus(IDC_THRESHOLD);
    setValue(IDC_THRESHOLD, 16);
    spin(IDC_THRESHOLD)->selectAll();
    QTest::keyClicks(spin(IDC_THRESHOLD), "255");
    seen.clear();
    WinSetFocus(HWND_DESKTOP, item(IDC_ENTRY));
    EXPECT_EQ(codesFrom(IDC_THRESHOLD), std::vector<USHORT>{SPBN_KILLFOCUS});
    LONG value = 0;
    EXPECT_TRUE(query(IDC_THRESHOLD, SPBQ_ALWAYSUPDATE, &value)) << "leaving keeps what was typed";
    EXPECT_EQ(value, 255);
    seen.clear();
    WinSetFocus(HWND_DESKTOP, item(IDC_THRESHOLD));
    EXPECT_EQ(codesFrom(IDC_THRESHOLD), std::vector<USHORT>{SPBN_SETFOCUS});
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), item(IDC_THRESHOLD));
}

TEST_F(SpinButtons, EnterAndEscapeReachTheDialog)
{
    expectEnterAndEscapeReachTheDialog(IDC_THRESHOLD);
}

// Both kinds of field take their font and colours from presentation
// parameters, their own or their dialog's, and the desktop's otherwise.
TEST_F(SpinButtons, FieldsFollowPresentationParameters)
{
    struct Row {
        const char* name;
        ULONG id;
    };
    const Row rows[] = {{"spin button", IDC_THRESHOLD}, {"entry field", IDC_ENTRY}};
    LONG navy = 0x00000080;
    ASSERT_TRUE(WinSetPresParam(dlg, PP_FOREGROUNDCOLOR, sizeof navy, &navy));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* w = widget(row.id);
        EXPECT_EQ(w->palette().color(QPalette::Text), QColor(0, 0, 0x80)) << "inherited from the dialog";
        const QColor desktopBase = w->palette().color(QPalette::Base);
        LONG yellow = 0x00FFFF00;
        ASSERT_TRUE(WinSetPresParam(item(row.id), PP_BACKGROUNDCOLOR, sizeof yellow, &yellow));
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(255, 255, 0));
        ASSERT_TRUE(WinRemovePresParam(item(row.id), PP_BACKGROUNDCOLOR));
        EXPECT_EQ(w->palette().color(QPalette::Base), desktopBase);
        const char font[] = "12.Tms Rmn";
        ASSERT_TRUE(WinSetPresParam(item(row.id), PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font)));
        EXPECT_EQ(w->font(), pmwin::fontFromNameSize(font));
    }
}

TEST_F(SpinButtons, RightJustifiedWithArrows)
{
    EXPECT_TRUE(spin(IDC_THRESHOLD)->alignment() & Qt::AlignRight);
    EXPECT_EQ(spin(IDC_THRESHOLD)->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    EXPECT_TRUE(spin(IDC_THRESHOLD)->isAccelerated()) << "SPBS_FASTSPIN";
    EXPECT_FALSE(spin(IDC_ANYTEXT)->isAccelerated());
}

}  // namespace
