// Labels of dialog controls: which static text labels which control in a
// template, what a screen reader then reads of both, and where a label's
// mnemonic leads.
#include <QAccessible>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

#include "ControlNoticesFixture.h"
#include "platform/win/DialogLabels.h"

namespace {

using namespace ctltest;
using Pairs = std::vector<std::pair<ULONG, ULONG>>;

constexpr ULONG LABEL = SS_TEXT | DT_LEFT | DT_VCENTER | WS_VISIBLE;
constexpr ULONG FIELD = ES_MARGIN | WS_TABSTOP | WS_VISIBLE;
constexpr ULONG SPIN = SPBS_MASTER | SPBS_NUMERICONLY | WS_TABSTOP | WS_VISIBLE;
constexpr ULONG CHECK = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

struct LabelCase {
    const char* name;
    std::vector<RESDLGITEM> items;
    Pairs pairs;  // (label, control) item indices
};

Pairs pairsOf(const std::vector<RESDLGITEM>& items)
{
    const RESDIALOG dlg = {1, "", 0, 0, 200, 100, 0, 0, nullptr, 850, items.data(), ULONG(items.size())};
    return pmwin::labelledItems(dlg);
}

TEST(DialogLabels, AStaticEndingInAColonLabelsTheFieldItStandsBefore)
{
    const LabelCase cases[] = {
        // labels
        {"on the same line",
         {{WC_STATIC, "Description:", 1, 4, 80, 55, 8, LABEL, nullptr},
          {WC_ENTRYFIELD, "", 2, 63, 81, 100, 8, FIELD, nullptr}},
         {{0, 1}}},
        {"just above",
         {{WC_STATIC, "TZ value:", 1, 3, 31, 67, 8, LABEL, nullptr},
          {WC_ENTRYFIELD, "", 2, 5, 20, 180, 8, FIELD, nullptr}},
         {{0, 1}}},
        {"beside a drop-down list's entry",
         {{WC_STATIC, "Locale:", 1, 4, 103, 55, 8, LABEL, nullptr},
          {WC_COMBOBOX, "", 2, 62, 3, 49, 109, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, nullptr}},
         {{0, 1}}},
        {"over a check box between, which names itself",
         {{WC_STATIC, "Style:", 1, 8, 74, 50, 8, LABEL, nullptr},
          {WC_BUTTON, "No seconds display", 2, 157, 75, 96, 8, CHECK, nullptr},
          {WC_COMBOBOX, "", 3, 62, 45, 86, 39, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, nullptr}},
         {{0, 2}}},
        {"a worded text after an unlabelled field",
         {{WC_SPINBUTTON, "", 1, 9, 80, 30, 10, SPIN, nullptr},
          {WC_STATIC, "per column", 2, 41, 80, 158, 8, LABEL, nullptr}},
         {{1, 0}}},
        // no labels
        {"above, but far",
         {{WC_STATIC, "Red:", 1, 3, 60, 32, 8, LABEL, nullptr}, {WC_SPINBUTTON, "", 2, 3, 25, 34, 12, SPIN, nullptr}},
         {}},
        {"after the control in template order",
         {{WC_SPINBUTTON, "", 1, 3, 25, 34, 12, SPIN, nullptr}, {WC_STATIC, "Red:", 2, 3, 38, 32, 8, LABEL, nullptr}},
         {}},
        {"a heading before another label",
         {{WC_STATIC, "Coordinates:", 1, 3, 63, 82, 8, LABEL, nullptr},
          {WC_STATIC, "Latitude:", 2, 13, 53, 62, 8, LABEL, nullptr},
          {WC_SPINBUTTON, "", 3, 87, 53, 42, 12, SPIN, nullptr}},
         {{1, 2}}},
        {"a unit between two fields",
         {{WC_SPINBUTTON, "", 1, 87, 53, 42, 12, SPIN, nullptr},
          {WC_STATIC, " \u00B0", 2, 130, 53, 6, 8, LABEL, nullptr},
          {WC_SPINBUTTON, "", 3, 139, 53, 42, 12, SPIN, nullptr}},
         {}},
        {"a unit after a labelled field",
         {{WC_STATIC, "Use compact view below:", 1, 8, 116, 107, 8, LABEL, nullptr},
          {WC_SPINBUTTON, "", 2, 117, 116, 30, 12, SPIN, nullptr},
          {WC_STATIC, "pixels", 3, 149, 116, 28, 8, LABEL, nullptr}},
         {{0, 1}}},
        {"before a push button only",
         {{WC_STATIC, "Font:", 1, 4, 80, 40, 8, LABEL, nullptr},
          {WC_BUTTON, "Font...", 2, 50, 78, 40, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, nullptr}},
         {}},
        {"a group box title",
         {{WC_STATIC, "Colours:", 1, 4, 56, 219, 51, SS_GROUPBOX | WS_VISIBLE, nullptr},
          {WC_ENTRYFIELD, "", 2, 8, 80, 100, 8, FIELD, nullptr}},
         {}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pairsOf(c.items), c.pairs);
    }
}

constexpr ULONG IDC_DESCLABEL = 1;
constexpr ULONG IDC_DESC = 2;
constexpr ULONG IDC_STYLELABEL = 3;
constexpr ULONG IDC_NOSECONDS = 4;
constexpr ULONG IDC_STYLE = 5;
constexpr ULONG IDC_REMINDLABEL = 6;
constexpr ULONG IDC_REMIND = 7;
constexpr ULONG IDC_GROUPBOX = 8;

class LabelledControls : public ControlDialog {
protected:
    void SetUp() override
    {
        ControlDialog::SetUp();
        constexpr ULONG MNEMONIC = LABEL | DT_MNEMONIC;
        load({
            {WC_STATIC, "~Description:", IDC_DESCLABEL, 4, 80, 55, 8, MNEMONIC, nullptr},
            {WC_ENTRYFIELD, "", IDC_DESC, 63, 81, 100, 8, FIELD, nullptr},
            {WC_STATIC, "St~yle:", IDC_STYLELABEL, 4, 64, 55, 8, MNEMONIC, nullptr},
            {WC_BUTTON, "No seconds", IDC_NOSECONDS, 150, 64, 40, 8, CHECK, nullptr},
            {WC_SPINBUTTON, "", IDC_STYLE, 63, 63, 60, 12, SPIN, nullptr},
            // No colon: the mnemonic goes on to what takes the focus next.
            {WC_STATIC, "~Remind", IDC_REMINDLABEL, 4, 20, 40, 8, MNEMONIC, nullptr},
            {WC_BUTTON, "me", IDC_REMIND, 50, 20, 40, 8, CHECK, nullptr},
            {WC_STATIC, "Time format", IDC_GROUPBOX, 2, 40, 190, 35, SS_GROUPBOX | WS_VISIBLE, nullptr},
        });
    }

    QAccessibleInterface* accessible(ULONG id) const { return QAccessible::queryAccessibleInterface(widget(id)); }
    std::string name(ULONG id) const { return accessible(id)->text(QAccessible::Name).toStdString(); }

    std::vector<QObject*> related(ULONG id, QAccessible::Relation relation) const
    {
        std::vector<QObject*> objects;
        for (const auto& [other, r] : accessible(id)->relations(relation)) objects.push_back(other->object());
        return objects;
    }

    ULONG checked(ULONG id) const { return LONGFROMMR(WinSendMsg(item(id), BM_QUERYCHECK, MPVOID, MPVOID)); }
};

TEST_F(LabelledControls, AScreenReaderReadsTheLabelAsTheFieldsName)
{
    EXPECT_EQ(accessible(IDC_DESCLABEL)->role(), QAccessible::StaticText);
    EXPECT_EQ(name(IDC_DESCLABEL), "Description:");
    EXPECT_EQ(name(IDC_DESC), "Description");
    EXPECT_EQ(related(IDC_DESC, QAccessible::Label), std::vector<QObject*>{widget(IDC_DESCLABEL)});
    EXPECT_EQ(related(IDC_DESCLABEL, QAccessible::Labelled), std::vector<QObject*>{widget(IDC_DESC)});
    EXPECT_EQ(name(IDC_STYLE), "Style");
    EXPECT_EQ(name(IDC_NOSECONDS), "No seconds");
    EXPECT_TRUE(related(IDC_NOSECONDS, QAccessible::Label).empty());
    EXPECT_EQ(accessible(IDC_GROUPBOX)->role(), QAccessible::Grouping);
    EXPECT_EQ(name(IDC_GROUPBOX), "Time format");
}

TEST_F(LabelledControls, ANewLabelTextRenamesTheField)
{
    WinSetWindowText(item(IDC_DESCLABEL), "~Name:");
    EXPECT_EQ(name(IDC_DESCLABEL), "Name:");
    EXPECT_EQ(name(IDC_DESC), "Name");
    WinSetWindowText(item(IDC_DESCLABEL), "Tom ~~ & ~Jerry:");
    EXPECT_EQ(name(IDC_DESC), "Tom ~ & Jerry");
}

TEST_F(LabelledControls, ALabelsMnemonicLeadsToItsField)
{
    struct Row {
        const char* name;
        Qt::Key key;
        ULONG focus;
        ULONG ticked;  // a check box the mnemonic also clicks, or 0
    };
    const Row rows[] = {
        {"to the field on its line", Qt::Key_D, IDC_DESC, 0},
        {"past the check box that names itself", Qt::Key_Y, IDC_STYLE, 0},
        {"to the check box that follows, and ticks it", Qt::Key_R, IDC_REMIND, IDC_REMIND},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(focus(IDC_NOSECONDS));
        widget(IDC_NOSECONDS)->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
        QTest::keyClick(widget(IDC_NOSECONDS), row.key, Qt::AltModifier);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), item(row.focus));
        EXPECT_TRUE(widget(row.focus)->window()->testAttribute(Qt::WA_KeyboardFocusChange))
            << "a focus the keyboard moved is drawn";
        EXPECT_EQ(checked(IDC_NOSECONDS), 0u);
        if (row.ticked) {
            EXPECT_EQ(checked(row.ticked), 1u);
        }
    }
}

}  // namespace
