// The settings dialogs as a screen reader reads them: dialogs named by their
// titles, fields named by their labels, spin buttons with their values.
#include <functional>
#include <string>
#include <vector>

#include "AccessibleReading.h"
#include "ClockPropsFixture.h"
#include "app/AboutBox.h"
#include "dialogs/ColourDialog.h"
#include "dialogs/ProgramSettings.h"

namespace {

using namespace propstest;
using namespace a11ytest;

class ReadDialogs : public ColourWheelFixture {
protected:
    void SetUp() override
    {
        ColourWheelFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(CreateWell());
        LONG rgb = 0x00326496;
        WinSetPresParam(well, PP_BACKGROUNDCOLOR, sizeof rgb, &rgb);
        AddPanel(Record("CET-1CEST", u"Paris"));
    }

    static std::string Title(HWND dlg)
    {
        CHAR sz[128] = "";
        WinQueryWindowText(dlg, sizeof sz, sz);
        return sz;
    }

    // Runs actions on the clock properties notebook of the first clock.
    void OnClockProperties(std::function<void(HWND)> actions)
    {
        user = [&](HWND dlg) {
            actions(dlg);
            PressButton(dlg, DID_CANCEL);
        };
        EditClockProperties(client, 0);
    }
};

struct DialogCase {
    const char* what;
    std::function<void(HWND client, HWND well)> open;  // opens it; the user reads and cancels it
    const char* title;
};

TEST_F(ReadDialogs, DialogsAreDialogsNamedByTheirTitles)
{
    const DialogCase cases[] = {
        {"program settings", [](HWND client, HWND) { EditProgramSettings(client); }, "Horaveld - Settings"},
        {"clock properties", [](HWND client, HWND) { EditClockProperties(client, 0); }, nullptr},
        {"zone", [](HWND client, HWND) { EditClockProperties(client, 0); }, "Select Timezone"},
        {"colour", [](HWND client, HWND w) { ChooseColour(client, w, "Background colour"); }, "Background colour"},
        {"product information",
         [](HWND client, HWND) {
             WinDlgBox(HWND_DESKTOP, client, ProductInfoDlgProc, NULLHANDLE, IDD_PRODUCTINFO, nullptr);
         },
         "Product Information"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string wanted = c.title ? c.title : "";
        std::string title, name;
        QAccessible::Role role = QAccessible::NoRole;
        user = [&](HWND dlg) {
            if (wanted == "Select Timezone" && Title(dlg) != wanted) {
                // The zone dialog opens from the clock setup page's "...".
                WinSendMsg(Item(dlg, IDC_CHOOSEZONE), BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
            } else {
                title = Title(dlg);
                name = Name(dlg);
                role = Role(dlg);
            }
            WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        };
        c.open(client, well);
        if (c.title) {
            EXPECT_EQ(title, c.title);
        }
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(name, title);
        EXPECT_EQ(role, QAccessible::Dialog);
    }
}

TEST_F(ReadDialogs, NotebookPagesAreNotDialogsOfTheirOwn)
{
    QAccessible::Role pageRole = QAccessible::NoRole;
    OnClockProperties([&](HWND dlg) { pageRole = Role(WinQueryWindow(Item(dlg, IDC_DESCRIPTION), QW_PARENT)); });
    EXPECT_NE(pageRole, QAccessible::Dialog);
}

struct FieldCase {
    ULONG id;
    const char* label;  // the static text before it
    bool choice;        // a drop-down list, whose value is its current choice
};

TEST_F(ReadDialogs, EveryFieldOfTheClockPropertiesIsNamedByItsLabel)
{
    const FieldCase fields[] = {
        {IDC_DESCRIPTION, "Description:", false}, {IDC_ZONERULE, "Timezone:", false},
        {IDC_LOCALE, "Locale:", true},            {IDC_TIMESTYLE, "Style:", true},
        {IDC_DATESTYLE, "Style:", true},          {IDC_NUMBERSTYLE, "Number style:", true},
    };
    OnClockProperties([&](HWND dlg) {
        for (const FieldCase& f : fields) {
            SCOPED_TRACE(f.label);
            ASSERT_TRUE(Item(dlg, f.id));
            EXPECT_EQ(LabelsFor(Item(dlg, f.id)), std::vector<std::string>{f.label});
            std::string bare = f.label;
            bare.pop_back();
            EXPECT_EQ(Name(Item(dlg, f.id)), bare);
            EXPECT_EQ(LabelledBy(Item(dlg, f.id)), std::vector<std::string>{f.label});
            if (!f.choice) continue;
            CHAR sz[128] = "";
            WinQueryWindowText(Item(dlg, f.id), sizeof sz, sz);
            EXPECT_EQ(Accessible(Item(dlg, f.id))->text(QAccessible::Value).toStdString(), sz)
                << "the choice is still read, as the value";
        }
        // A check box between a label and its field keeps its own name.
        EXPECT_TRUE(LabelledBy(Item(dlg, IDC_NOSECONDS)).empty());
        EXPECT_EQ(Name(Item(dlg, IDC_NOSECONDS)), "No seconds display");
        EXPECT_EQ(Name(Item(dlg, IDC_USECOORDS)), "Coordinates:");
    });
}

// Fields that no label stands before: the eye takes them from their group or
// their line, a listener from the name the dialog gives them.
TEST_F(ReadDialogs, FieldsWithoutALabelOfTheirOwnAreNamedByTheDialog)
{
    struct Row {
        const char* dialog;
        ULONG id;
        const char* name;
    } rows[] = {
        {"Select Timezone", IDC_LATDEGREES, "Latitude"},
        {"Select Timezone", IDC_LATMINUTES, "Latitude minutes"},
        {"Select Timezone", IDC_LONGDEGREES, "Longitude"},
        {"Select Timezone", IDC_LONGMINUTES, "Longitude minutes"},
        {"properties", IDC_TIMEFORMAT, "Time format custom string"},
        {"properties", IDC_DATEFORMAT, "Date format custom string"},
    };
    std::vector<std::string> names(std::size(rows), "(not read)");
    user = [&](HWND dlg) {
        const bool zone = Title(dlg) == "Select Timezone";
        for (size_t i = 0; i < std::size(rows); ++i)
            if (zone == (rows[i].dialog == std::string("Select Timezone"))) names[i] = Name(Item(dlg, rows[i].id));
        if (!zone) WinSendMsg(Item(dlg, IDC_CHOOSEZONE), BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
        WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    };
    EditClockProperties(client, 0);
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(names[i], rows[i].name) << rows[i].dialog;
}

// The wheel is a colour chooser named by its dialog; its colour is read out
// in the channels the spin buttons beside it show.
TEST_F(ReadDialogs, TheColourWheelSaysWhatItChoosesAndItsColour)
{
    QAccessible::Role role = QAccessible::NoRole;
    std::string name, before, after;
    user = [&](HWND dlg) {
        const HWND wheel = Item(dlg, IDC_COLOURWHEEL);
        role = Role(wheel);
        name = Name(wheel);
        before = Accessible(wheel)->text(QAccessible::Value).toStdString();
        WinSendMsg(wheel, WM_COLORWHEELSETVAL, MPFROMLONG(0x00FFFFFF), MPVOID);
        after = Accessible(wheel)->text(QAccessible::Value).toStdString();
        WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    };
    ChooseColour(client, well, "Background colour");
    EXPECT_EQ(role, QAccessible::ColorChooser);
    EXPECT_EQ(name, "Background colour");
    EXPECT_EQ(before, "red 50, green 100, blue 150");
    EXPECT_EQ(after, "red 255, green 255, blue 255");
}

TEST_F(ReadDialogs, TheColourDialogsSpinButtonsTellTheirValues)
{
    std::vector<std::string> names;
    std::vector<SpinReading> readings;
    user = [&](HWND dlg) {
        for (ULONG id : {IDC_RED, IDC_GREEN, IDC_BLUE}) {
            names.push_back(Name(Item(dlg, id)));
            readings.push_back(ValueOf(Item(dlg, id)));
        }
        WinSendMsg(Item(dlg, IDC_GREEN), SPBM_SPINUP, MPFROMLONG(5), MPVOID);
        readings.push_back(ValueOf(Item(dlg, IDC_GREEN)));
        WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    };
    ChooseColour(client, well, "Background colour");
    EXPECT_EQ(names, (std::vector<std::string>{"Red", "Green", "Blue"}));
    EXPECT_EQ(readings,
              (std::vector<SpinReading>{{50, 0, 255, 1}, {100, 0, 255, 1}, {150, 0, 255, 1}, {105, 0, 255, 1}}));
}

}  // namespace
