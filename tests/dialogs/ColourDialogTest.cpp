// The colour dialog as a colour well's button opens it: a stand-in user
// types into the spin buttons, moves the wheel, presses Reset, OK or Cancel;
// and what the well and the parameter block hold afterwards.
#include <cstring>
#include <string>
#include <vector>

#include "ClockPropsFixture.h"
#include "dialogs/ColourDialog.h"

namespace {

using namespace propstest;

class ColourDialog : public ColourWheelFixture {
protected:
    // The colours the dialog sent its wheel since the user started.
    static inline std::vector<ULONG> wheelColours;
    static inline PFNWP wheelProc = nullptr;

    void SetUp() override
    {
        ColourWheelFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(CreateWell());
        wheelColours.clear();
    }

    static void SetColour(HWND hwnd, LONG rgb) { WinSetPresParam(hwnd, PP_BACKGROUNDCOLOR, sizeof rgb, &rgb); }

    // The window's own colour, or -1 when it has none.
    static LONG OwnColour(HWND hwnd)
    {
        LONG rgb = -1;
        ULONG id = 0;
        if (WinQueryPresParam(hwnd, PP_BACKGROUNDCOLOR, 0, &id, sizeof rgb, &rgb, QPF_NOINHERIT) != sizeof rgb)
            return -1;
        return rgb;
    }

    // The three spin fields as they read: "16 32 48".
    static std::string Spins(HWND dlg)
    {
        return FieldText(dlg, IDC_RED) + " " + FieldText(dlg, IDC_GREEN) + " " + FieldText(dlg, IDC_BLUE);
    }

    // Types the text into a spin field and leaves it, as a user going on to
    // the next control.
    static void TypeAndLeave(HWND dlg, ULONG id, const std::string& text)
    {
        WinSetFocus(HWND_DESKTOP, Item(dlg, id));
        Type(dlg, id, text);
        WinSetFocus(HWND_DESKTOP, Item(dlg, IDC_COLOUROK));
    }

    static void Press(HWND dlg, ULONG id) { WinSendMsg(Item(dlg, id), BM_CLICK, MPFROMSHORT(FALSE), MPVOID); }

    // From now on records what the dialog tells its wheel.
    static void WatchWheel(HWND dlg)
    {
        wheelProc = WinSubclassWindow(Item(dlg, IDC_COLOURWHEEL), [](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) {
            if (msg == WM_COLORWHEELSETVAL) wheelColours.push_back(ULONG(LONGFROMMP(mp1)));
            return wheelProc(h, msg, mp1, mp2);
        });
    }

    static std::string LastWheelColour()
    {
        if (wheelColours.empty()) return "none";
        char sz[16];
        std::snprintf(sz, sizeof sz, "%06lX", (unsigned long)wheelColours.back());
        return sz;
    }

    // The wheel's value one step down and up again: the wheel reports a
    // darker colour and then the one it holds, which the spin buttons show.
    static void NudgeWheel(HWND dlg)
    {
        WinSetFocus(HWND_DESKTOP, Item(dlg, IDC_COLOURWHEEL));
        WinSimulateKey(dlg, 0, VK_PAGEDOWN, 0);
        WinSimulateKey(dlg, 0, VK_PAGEUP, 0);
    }

    // The dialog run on a block of its own: what the block holds at the end.
    ColourDialogData Run(LONG rgb, std::function<void(HWND)> actions)
    {
        ColourDialogData data;
        std::memset(&data, 0, sizeof data);
        data.size = sizeof data;
        data.red = UCHAR(rgb >> 16);
        data.green = UCHAR(rgb >> 8);
        data.blue = UCHAR(rgb);
        user = std::move(actions);
        WinDlgBox(HWND_DESKTOP, client, ColourDialogProc, NULLHANDLE, IDD_COLOURDIALOG, &data);
        user = nullptr;
        return data;
    }

    static LONG RgbOf(const ColourDialogData& d) { return LONG(d.red) << 16 | LONG(d.green) << 8 | d.blue; }

    void Choose(std::function<void(HWND)> actions)
    {
        user = std::move(actions);
        ChooseColour(client, well);
        user = nullptr;
    }
};

TEST_F(ColourDialog, TheSpinButtonsShowTheWellsColour)
{
    SetColour(well, 0x00102030);
    std::string spins;
    Choose([&](HWND dlg) {
        spins = Spins(dlg);
        Press(dlg, DID_CANCEL);
    });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(spins, "16 32 48");
}

TEST_F(ColourDialog, ATypedValueMovesTheWheelAndOkSetsTheWell)
{
    SetColour(well, 0x00102030);
    std::string told, held;
    Choose([&](HWND dlg) {
        WatchWheel(dlg);
        TypeAndLeave(dlg, IDC_RED, "255");
        told = LastWheelColour();
        NudgeWheel(dlg);
        held = Spins(dlg);
        Press(dlg, IDC_COLOUROK);
    });
    EXPECT_EQ(told, "FF2030");
    EXPECT_EQ(held, "255 32 48") << "what the wheel holds";
    EXPECT_EQ(OwnColour(well), 0xFF2030);
}

TEST_F(ColourDialog, TheWheelsChoiceReachesTheSpinButtons)
{
    SetColour(well, 0x00FFFFFF);
    std::string spins;
    Choose([&](HWND dlg) {
        WinSetFocus(HWND_DESKTOP, Item(dlg, IDC_COLOURWHEEL));
        WinSimulateKey(dlg, 0, VK_PAGEDOWN, 0);
        spins = Spins(dlg);
        Press(dlg, IDC_COLOUROK);
    });
    EXPECT_EQ(spins, "247 247 247") << "one step darker";
    EXPECT_EQ(OwnColour(well), 0xF7F7F7);
}

// The spin buttons the dialog sets from the wheel's report do not echo back
// to the wheel, which would lose the hue of a colour dimmed to black.
TEST_F(ColourDialog, TheWheelsOwnReportIsNotSentBackToIt)
{
    SetColour(well, 0x00FF0000);
    std::string black, lighter;
    Choose([&](HWND dlg) {
        WatchWheel(dlg);
        WinSetFocus(HWND_DESKTOP, Item(dlg, IDC_COLOURWHEEL));
        for (int i = 0; i < 40; ++i) WinSimulateKey(dlg, 0, VK_PAGEDOWN, 0);
        black = Spins(dlg);
        WinSimulateKey(dlg, 0, VK_PAGEUP, 0);
        lighter = Spins(dlg);
        Press(dlg, DID_CANCEL);
    });
    EXPECT_EQ(black, "0 0 0");
    EXPECT_EQ(lighter, "8 0 0") << "still red";
    EXPECT_EQ(wheelColours.size(), 1u) << "only the Cancel's restoring";
}

TEST_F(ColourDialog, ResetShowsTheOpeningColourAndKeepsTheDialogOpen)
{
    SetColour(well, 0x00102030);
    std::string changed, reset, told;
    bool open = false;
    Choose([&](HWND dlg) {
        WatchWheel(dlg);
        TypeAndLeave(dlg, IDC_BLUE, "200");
        TypeAndLeave(dlg, IDC_GREEN, "7");
        changed = Spins(dlg);
        Press(dlg, IDC_COLOURRESET);
        reset = Spins(dlg);
        told = LastWheelColour();
        open = WinIsWindow(hab, dlg) && WinIsWindowVisible(dlg);
        Press(dlg, IDC_COLOUROK);
    });
    EXPECT_EQ(changed, "16 7 200");
    EXPECT_EQ(reset, "16 32 48");
    EXPECT_EQ(told, "102030");
    EXPECT_TRUE(open);
    EXPECT_EQ(OwnColour(well), 0x102030);
}

// The opening colour stays beside the one chosen so far, however that was
// chosen; Cancel after any of it leaves the well with the opening colour.
TEST_F(ColourDialog, TheOldSwatchKeepsTheOpeningColourAndTheNewOneFollows)
{
    struct Row {
        const char* name;
        LONG opening;
        std::function<void(HWND)> change;
        LONG chosen;
    } rows[] = {
        {"as opened", 0x102030, [](HWND) {}, 0x102030},
        {"red typed", 0x102030, [](HWND dlg) { TypeAndLeave(dlg, IDC_RED, "255"); }, 0xFF2030},
        {"two channels typed", 0x102030,
         [](HWND dlg) {
             TypeAndLeave(dlg, IDC_GREEN, "7");
             TypeAndLeave(dlg, IDC_BLUE, "200");
         },
         0x1007C8},
        {"the wheel a step darker", 0xFFFFFF,
         [](HWND dlg) {
             WinSetFocus(HWND_DESKTOP, Item(dlg, IDC_COLOURWHEEL));
             WinSimulateKey(dlg, 0, VK_PAGEDOWN, 0);
         },
         0xF7F7F7},
        {"typed, then reset", 0x102030,
         [](HWND dlg) {
             TypeAndLeave(dlg, IDC_RED, "99");
             Press(dlg, IDC_COLOURRESET);
         },
         0x102030},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetColour(well, r.opening);
        LONG oldShown = -1, newShown = -1;
        Choose([&](HWND dlg) {
            r.change(dlg);
            oldShown = OwnColour(Item(dlg, IDC_OLDCOLOUR));
            newShown = OwnColour(Item(dlg, IDC_NEWCOLOUR));
            Press(dlg, DID_CANCEL);
        });
        EXPECT_EQ(oldShown, r.opening);
        EXPECT_EQ(newShown, r.chosen);
        EXPECT_EQ(OwnColour(well), r.opening) << "Cancel";
    }
}

// However the user cancels, the block holds the opening colour again and
// says so; the well stays as it was.
TEST_F(ColourDialog, CancelRestoresTheOpeningColour)
{
    struct Row {
        const char* name;
        std::function<void(HWND)> cancel;
    } rows[] = {
        {"Cancel button", [](HWND dlg) { Press(dlg, DID_CANCEL); }},
        {"Escape", [](HWND dlg) { WinSimulateKey(dlg, 0, VK_ESC, 0); }},
        {"close button", [](HWND dlg) { WinPostMsg(dlg, WM_CLOSE, MPVOID, MPVOID); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ColourDialogData data = Run(0x102030, [&](HWND dlg) {
            TypeAndLeave(dlg, IDC_RED, "99");
            NudgeWheel(dlg);
            row.cancel(dlg);
        });
        EXPECT_EQ(data.cancelled, 1u);
        EXPECT_EQ(RgbOf(data), 0x102030);

        SetColour(well, 0x00102030);
        Choose([&](HWND dlg) {
            TypeAndLeave(dlg, IDC_RED, "99");
            row.cancel(dlg);
        });
        EXPECT_EQ(OwnColour(well), 0x102030);
    }
}

TEST_F(ColourDialog, OkLeavesTheChosenColourInTheBlock)
{
    const ColourDialogData data = Run(0x102030, [](HWND dlg) {
        TypeAndLeave(dlg, IDC_GREEN, "128");
        Press(dlg, IDC_COLOUROK);
    });
    EXPECT_EQ(data.cancelled, 0u);
    EXPECT_EQ(RgbOf(data), 0x108030);
    EXPECT_EQ(data.size, 12);
}

// What the green spin button answers to its text, asked before the dialog
// hears of each change.
std::vector<bool> answers;
PFNWP dialogProc = nullptr;

MRESULT EXPENTRY AskFirst(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == IDC_GREEN && SHORT2FROMMP(mp1) == SPBN_CHANGE) {
        LONG value = 0;
        answers.push_back(LONGFROMMR(WinSendMsg(HWNDFROMMP(mp2), SPBM_QUERYVALUE, MPFROMP(&value),
                                                MPFROM2SHORT(0, SPBQ_DONOTUPDATE))) != 0);
    }
    return dialogProc(hwnd, msg, mp1, mp2);
}

// The spin buttons hold 0 … 255: anything else is refused, the field shows
// the colour's value again and the colour stays.
TEST_F(ColourDialog, OnlyValuesFrom0To255AreTaken)
{
    struct Row {
        const char* name;
        const char* typed;
        const char* shown;
        LONG colour;
    } rows[] = {
        {"upper limit", "255", "255", 0x10FF30},
        {"lower limit", "0", "0", 0x100030},
        {"one beyond", "256", "32", 0x102030},
        {"far beyond", "99999", "32", 0x102030},
        {"below", "-1", "32", 0x102030},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string shown;
        answers.clear();
        const ColourDialogData data = Run(0x102030, [&](HWND dlg) {
            dialogProc = WinSubclassWindow(dlg, AskFirst);
            TypeAndLeave(dlg, IDC_GREEN, row.typed);
            shown = FieldText(dlg, IDC_GREEN);
            Press(dlg, IDC_COLOUROK);
        });
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(RgbOf(data), row.colour);
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers.front(), row.colour != 0x102030) << "the spin button's own answer";
    }
}

// Retyping a value: the field may be empty while the user is in it, and
// gets the colour's value back when the user leaves it empty.
TEST_F(ColourDialog, AnEmptiedFieldWaitsUntilTheUserLeavesIt)
{
    std::string whileEmpty, afterRetyping, afterLeaving;
    const ColourDialogData data = Run(0x102030, [&](HWND dlg) {
        WinSetFocus(HWND_DESKTOP, Item(dlg, IDC_GREEN));
        Type(dlg, IDC_GREEN, "");
        whileEmpty = FieldText(dlg, IDC_GREEN);
        Type(dlg, IDC_GREEN, "40");
        afterRetyping = FieldText(dlg, IDC_GREEN);
        TypeAndLeave(dlg, IDC_GREEN, "");
        afterLeaving = FieldText(dlg, IDC_GREEN);
        Press(dlg, IDC_COLOUROK);
    });
    EXPECT_EQ(whileEmpty, "");
    EXPECT_EQ(afterRetyping, "40");
    EXPECT_EQ(afterLeaving, "40");
    EXPECT_EQ(RgbOf(data), 0x102830);
}

TEST_F(ColourDialog, ASystemColourOpensAsItsRgb)
{
    LONG index = SYSCLR_WINDOW;
    WinSetPresParam(well, PP_BACKGROUNDCOLORINDEX, sizeof index, &index);
    const LONG system = WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0) & 0xFFFFFF;
    std::string spins;
    Choose([&](HWND dlg) {
        spins = Spins(dlg);
        Press(dlg, DID_CANCEL);
    });
    EXPECT_EQ(spins, std::to_string(system >> 16) + " " + std::to_string((system >> 8) & 0xFF) + " " +
                         std::to_string(system & 0xFF));
    EXPECT_EQ(OwnColour(well), -1) << "Cancel leaves the index";

    Choose([&](HWND dlg) { Press(dlg, IDC_COLOUROK); });
    EXPECT_EQ(OwnColour(well), system) << "OK sets it as a colour";
}

TEST_F(ColourDialog, AWindowWithoutAColourOpensNothing)
{
    Choose([](HWND dlg) { Press(dlg, IDC_COLOUROK); });
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(OwnColour(well), -1);
}

TEST_F(ColourDialog, NoParameterBlockClosesAsCancelled)
{
    user = [](HWND dlg) { Press(dlg, IDC_COLOUROK); };
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client, ColourDialogProc, NULLHANDLE, IDD_COLOURDIALOG, nullptr),
              ULONG(DID_CANCEL));
    EXPECT_TRUE(opened.empty());
}

// Without the wheel's library the dialog cannot open: the well keeps its
// colour as it holds it.
class ColourDialogWithoutWheel : public ClockPropsFixture {};

TEST_F(ColourDialogWithoutWheel, LeavesTheWellAsItWas)
{
    const HWND well = WinCreateWindow(client, WC_STATIC, "", SS_TEXT | WS_VISIBLE, 10, 10, 40, 20, client, HWND_TOP,
                                      IDC_WELL, nullptr, nullptr);
    LONG index = SYSCLR_WINDOW;
    WinSetPresParam(well, PP_BACKGROUNDCOLORINDEX, sizeof index, &index);
    ChooseColour(client, well);
    LONG rgb = 0;
    ULONG id = 0;
    EXPECT_EQ(WinQueryPresParam(well, PP_BACKGROUNDCOLOR, 0, &id, sizeof rgb, &rgb, QPF_NOINHERIT), 0u);
    EXPECT_TRUE(opened.empty());
    WinDestroyWindow(well);
}

}  // namespace
