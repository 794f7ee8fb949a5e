// The appearance page: the sample and the wells it shows for a clock's look,
// the look it reads back, and the whole notebook applying it to the panel,
// with colours and faces dropped on the page as a desktop drags them.
#include <QImage>
#include <QMimeData>
#include <QWidget>

#include <cstring>
#include <functional>
#include <string>

#include "ClockPropsFixture.h"
#include "dialogs/AppearancePage.h"
#include "panel/PaintHelpers.h"
#include "platform/win/WinInternal.h"
#include "tests/support/FontDialogUser.h"
#include "tests/support/SimulatedDrop.h"

namespace {

using namespace propstest;

constexpr ULONG kWellIds[] = {IDC_BACKGROUNDWELL, IDC_FOREGROUNDWELL, IDC_BORDERWELL, IDC_SEPARATORWELL};

ULONG SysColour(LONG clr) { return ULONG(WinQuerySysColor(HWND_DESKTOP, clr, 0)); }

// What the well shows on the screen.
ULONG ShownColour(HWND hwndWell)
{
    const QImage image = pmwin::widgetOf(hwndWell)->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2).rgb() & 0xFFFFFF;
}

bool Drop(HWND hwnd, const QMimeData& data) { return SimulateDrop(pmwin::widgetOf(hwnd), data); }

bool DropText(HWND hwnd, const char* text)
{
    QMimeData data;
    data.setText(QString::fromUtf8(text));
    return Drop(hwnd, data);
}

WTDLOOK UnsetLook()
{
    WTDLOOK look;
    std::memset(&look, 0, sizeof look);
    look.clrBackground = look.clrForeground = look.clrBorder = look.clrSeparator = WTD_NOCOLOR;
    return look;
}

// The page on its own, over a copy whose look a test gives.
class AppearancePage : public ClockPropsFixture {
protected:
    ClockPropsCopy copy{};
    HWND page = NULLHANDLE;

    void TearDown() override
    {
        if (page) WinDestroyWindow(page);
        ClockPropsFixture::TearDown();
    }

    HWND Open(const WTDLOOK& look)
    {
        if (page) WinDestroyWindow(page);
        std::memset(&copy, 0, sizeof copy);
        copy.hab = hab;
        copy.look = look;
        page = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, AppearancePageProc, NULLHANDLE, IDD_APPEARANCE, &copy);
        EXPECT_TRUE(page);
        return page;
    }

    HWND Control(ULONG id) const { return WinWindowFromID(page, id); }

    const WTDLOOK& Ok()
    {
        std::memset(&copy.look, 0x5A, sizeof copy.look);  // whatever was there before is replaced
        EXPECT_EQ(ReadAppearancePage(page, &copy), 1u);
        return copy.look;
    }
};

TEST_F(AppearancePage, TheSampleShowsTheFaceAtNineOrTenPoints)
{
    struct Row {
        const char* name;
        const char* face;
        const char* sample;  // its own PP_FONTNAMESIZE; "" none
    } rows[] = {
        {"the dialog face", "WarpSans", "9.WarpSans"},
        {"a style of the dialog face", "WarpSans Bold", "9.WarpSans Bold"},
        {"the dialog face's name is case-sensitive", "Warpsans", "10.Warpsans"},
        {"any other face", "Helvetica", "10.Helvetica"},
        {"a face of 31 characters", "Times New Roman MT 30 Bold Ital", "10.Times New Roman MT 30 Bold Ital"},
        {"no face: the page's own font", "", ""},
    };
    for (const Row& r : rows) {
        WTDLOOK look = UnsetLook();
        std::strcpy(look.szFaceName, r.face);
        Open(look);
        EXPECT_EQ(OwnFont(Control(IDC_FONTSAMPLE)), r.sample) << r.name;
        EXPECT_STREQ(Ok().szFaceName, r.face) << r.name << ": read back as the face alone";
    }
}

TEST_F(AppearancePage, UnsetColoursShowAsSystemColoursAndComeBackAsTheirRgb)
{
    Open(UnsetLook());
    const LONG shownIndex[] = {SYSCLR_WINDOW, SYSCLR_WINDOWTEXT, SYSCLR_WINDOWTEXT, SYSCLR_WINDOWTEXT};
    for (size_t i = 0; i < std::size(kWellIds); ++i) {
        const HWND well = Control(kWellIds[i]);
        EXPECT_EQ(OwnColour(well, PP_BACKGROUNDCOLORINDEX), ULONG(shownIndex[i])) << "well " << kWellIds[i];
        EXPECT_EQ(OwnColour(well, PP_BACKGROUNDCOLOR), WTD_NOCOLOR) << "well " << kWellIds[i];
        EXPECT_EQ(ShownColour(well), SysColour(shownIndex[i])) << "well " << kWellIds[i];
    }
    const WTDLOOK& look = Ok();
    EXPECT_EQ(look.clrBackground, SysColour(SYSCLR_WINDOW));
    EXPECT_EQ(look.clrForeground, SysColour(SYSCLR_WINDOWTEXT));
    EXPECT_EQ(look.clrBorder, SysColour(SYSCLR_WINDOWTEXT));
    EXPECT_EQ(look.clrSeparator, SysColour(SYSCLR_WINDOWTEXT));
    EXPECT_STREQ(look.szFaceName, "");
}

TEST_F(AppearancePage, SetColoursShowInTheirWellsAndComeBack)
{
    WTDLOOK look = UnsetLook();
    look.clrBackground = 0x102030;
    look.clrForeground = 0xF0E0D0;
    look.clrBorder = 0x000000;  // black is a colour like any other
    look.clrSeparator = 0x808000;
    Open(look);
    const ULONG expected[] = {0x102030, 0xF0E0D0, 0x000000, 0x808000};
    for (size_t i = 0; i < std::size(kWellIds); ++i) {
        EXPECT_EQ(OwnColour(Control(kWellIds[i]), PP_BACKGROUNDCOLOR), expected[i]) << "well " << kWellIds[i];
        EXPECT_EQ(ShownColour(Control(kWellIds[i])), expected[i]) << "well " << kWellIds[i];
    }
    const WTDLOOK& back = Ok();
    EXPECT_EQ(back.clrBackground, 0x102030u);
    EXPECT_EQ(back.clrForeground, 0xF0E0D0u);
    EXPECT_EQ(back.clrBorder, 0x000000u);
    EXPECT_EQ(back.clrSeparator, 0x808000u);
}

// The sample as the page shows it: the colour of its ground beside the
// text, of its frame's left edge, of the line along its foot, and the
// colour its text is drawn in.
struct SampleColours {
    ULONG background, frame, separator, text;
};

// Types a value into one of the colour dialog's spin buttons, leaves it and
// presses OK.
void TypeInColourDialog(HWND dlg, ULONG id, const char* text)
{
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, id));
    WinSetWindowText(WinWindowFromID(dlg, id), text);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, IDC_COLOUROK));
    WinSendMsg(WinWindowFromID(dlg, IDC_COLOUROK), BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
}

SampleColours ShownSample(HWND page)
{
    const HWND sample = WinWindowFromID(page, IDC_FONTSAMPLE);
    HWND frame = NULLHANDLE;
    for (HWND h = WinQueryWindow(page, QW_TOP); h && !frame; h = WinQueryWindow(h, QW_NEXT))
        if ((WinQueryWindowULong(h, QWL_STYLE) & (WS_VISIBLE | 0x1F)) == (WS_VISIBLE | SS_FGNDFRAME)) frame = h;
    const QImage image = pmwin::widgetOf(page)->grab().toImage();
    const QRect rcSample = pmwin::widgetOf(sample)->geometry();
    const QRect rcFrame = frame ? pmwin::widgetOf(frame)->geometry() : QRect();
    const auto at = [&](int x, int y) { return ULONG(image.pixelColor(x, y).rgb() & 0xFFFFFF); };
    return {at(rcSample.left() + 2, rcSample.center().y()), frame ? at(rcFrame.left(), rcFrame.center().y()) : 0,
            at(rcSample.center().x(), rcSample.bottom()), OwnColour(sample, PP_FOREGROUNDCOLOR)};
}

// Before OK the sample already shows the colours the wells hold, however
// they came there: from the clock, a colour dialog or a drop; a colour
// dropped on the sample is its ground, and OK reads it from that well.
TEST_F(AppearancePage, TheSampleShowsTheColoursChosenSoFar)
{
    const HLIB hlibConfig = WinLoadLibrary(hab, "WPCONFIG.DLL");
    ASSERT_TRUE(hlibConfig);
    struct Row {
        const char* name;
        std::function<void(HWND page)> change;
        SampleColours shown;
    } rows[] = {
        {"the clock's own", [](HWND) {}, {0x102030, 0x00C000, 0xC00000, 0xF0E0D0}},
        {"a background dropped on its well",
         [](HWND page) { EXPECT_TRUE(DropText(WinWindowFromID(page, IDC_BACKGROUNDWELL), "#a0b0c0")); },
         {0xA0B0C0, 0x00C000, 0xC00000, 0xF0E0D0}},
        {"a separator dropped on its well",
         [](HWND page) { EXPECT_TRUE(DropText(WinWindowFromID(page, IDC_SEPARATORWELL), "#0000ff")); },
         {0x102030, 0x00C000, 0x0000FF, 0xF0E0D0}},
        {"a colour dropped on the sample",
         [](HWND page) { EXPECT_TRUE(DropText(WinWindowFromID(page, IDC_FONTSAMPLE), "#405060")); },
         {0x405060, 0x00C000, 0xC00000, 0xF0E0D0}},
        {"the border from its colour dialog",
         [this](HWND page) {
             user = [](HWND dlg) {
                 TypeInColourDialog(dlg, IDC_BLUE, "255");
             };
             WinSendMsg(page, WM_COMMAND, MPFROMSHORT(IDC_CHOOSEBORDER), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
         },
         {0x102030, 0x00C0FF, 0xC00000, 0xF0E0D0}},
        {"the text from its colour dialog",
         [this](HWND page) {
             user = [](HWND dlg) {
                 TypeInColourDialog(dlg, IDC_RED, "0");
             };
             WinSendMsg(page, WM_COMMAND, MPFROMSHORT(IDC_CHOOSEFOREGROUND), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
         },
         {0x102030, 0x00C000, 0xC00000, 0x00E0D0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WTDLOOK look = UnsetLook();
        look.clrBackground = 0x102030;
        look.clrForeground = 0xF0E0D0;
        look.clrBorder = 0x00C000;
        look.clrSeparator = 0xC00000;
        Open(look);
        r.change(page);
        const SampleColours shown = ShownSample(page);
        EXPECT_EQ(shown.background, r.shown.background);
        EXPECT_EQ(shown.frame, r.shown.frame);
        EXPECT_EQ(shown.separator, r.shown.separator);
        EXPECT_EQ(shown.text, r.shown.text);
        const WTDLOOK& back = Ok();
        EXPECT_EQ(back.clrBackground, r.shown.background) << "OK applies what the sample shows";
        EXPECT_EQ(back.clrForeground, r.shown.text);
        EXPECT_EQ(back.clrBorder, r.shown.frame);
        EXPECT_EQ(back.clrSeparator, r.shown.separator);
    }
    WinDeleteLibrary(hab, hlibConfig);
}

// A clock without colours shows its sample in the system colours its
// wells show.
TEST_F(AppearancePage, TheSampleOfAClockWithoutColoursShowsTheSystemColours)
{
    Open(UnsetLook());
    const SampleColours shown = ShownSample(page);
    EXPECT_EQ(shown.background, SysColour(SYSCLR_WINDOW) & 0xFFFFFF);
    EXPECT_EQ(shown.frame, SysColour(SYSCLR_WINDOWTEXT) & 0xFFFFFF);
    EXPECT_EQ(shown.separator, SysColour(SYSCLR_WINDOWTEXT) & 0xFFFFFF);
    EXPECT_EQ(shown.text, SysColour(SYSCLR_WINDOWTEXT) & 0xFFFFFF);
}

TEST_F(AppearancePage, TheHiddenControlsStayHidden)
{
    Open(UnsetLook());
    for (ULONG id : {IDC_NUMBERSTYLE, IDC_FONTPALETTE})
        EXPECT_FALSE(WinQueryWindowULong(Control(id), QWL_STYLE) & WS_VISIBLE) << id;
    for (ULONG id : {IDC_FONTSAMPLE, IDC_CHOOSEFONT, IDC_BACKGROUNDWELL, IDC_CHOOSESEPARATOR})
        EXPECT_TRUE(WinQueryWindowULong(Control(id), QWL_STYLE) & WS_VISIBLE) << id;
}

// A clock without a face of its own is drawn in the panels' fallback face,
// and that is where the font dialog starts.
TEST_F(AppearancePage, FontButtonOfAClockWithoutAFaceStartsFromTheFaceItIsDrawnIn)
{
    struct Row {
        const char* name;
        ULONG fontDialogEnd;
        const char* sample;
    } rows[] = {
        {"OK in the font dialog", DID_OK, "10.DejaVu Serif"},
        {"Cancel in the font dialog", DID_CANCEL, ""},
    };
    for (const Row& r : rows) {
        Open(UnsetLook());
        static std::string startFace;
        static ULONG fontDialogEnd;
        fontDialogEnd = r.fontDialogEnd;
        startFace.clear();
        user = [](HWND dlg) {
            CHAR sz[64] = "";
            WinQueryDlgItemText(dlg, DID_NAME, sizeof sz, sz);
            startFace = sz;
            EXPECT_TRUE(::ChooseItem(dlg, DID_NAME, "DejaVu Serif"));
            ::PressButton(dlg, fontDialogEnd);
        };
        opened.clear();
        WinSendMsg(page, WM_COMMAND, MPFROMSHORT(IDC_CHOOSEFONT), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        ASSERT_EQ(opened.size(), 1u) << r.name << ": the font dialog";
        EXPECT_EQ(startFace, PANEL_FALLBACK_FACE) << r.name;
        EXPECT_EQ(OwnFont(Control(IDC_FONTSAMPLE)), r.sample) << r.name;
        EXPECT_STREQ(Ok().szFaceName, r.sample[0] ? "DejaVu Serif" : "") << r.name;
    }
}

TEST_F(AppearancePage, DroppedColoursAndFacesAreWhatOkReads)
{
    Open(UnsetLook());
    QMimeData qtColour;
    qtColour.setColorData(QColor(0x11, 0x22, 0x33));
    EXPECT_TRUE(Drop(Control(IDC_BACKGROUNDWELL), qtColour));
    EXPECT_TRUE(DropText(Control(IDC_SEPARATORWELL), "#a0b0c0"));
    EXPECT_TRUE(DropText(Control(IDC_FONTSAMPLE), "WarpSans Bold"));
    EXPECT_EQ(OwnFont(Control(IDC_FONTSAMPLE)), "9.WarpSans Bold") << "the dialog face at its 9 points";
    EXPECT_EQ(ShownColour(Control(IDC_BACKGROUNDWELL)), 0x112233u);
    const WTDLOOK& look = Ok();
    EXPECT_EQ(look.clrBackground, 0x112233u);
    EXPECT_EQ(look.clrSeparator, 0xA0B0C0u);
    EXPECT_EQ(look.clrForeground, SysColour(SYSCLR_WINDOWTEXT)) << "an undropped well keeps its system colour";
    EXPECT_STREQ(look.szFaceName, "WarpSans Bold");
}

TEST_F(AppearancePage, ADroppedFaceKeepsTheSamplesPointSize)
{
    WTDLOOK look = UnsetLook();
    std::strcpy(look.szFaceName, "WarpSans");
    Open(look);
    EXPECT_TRUE(DropText(Control(IDC_FONTSAMPLE), "Helvetica"));
    EXPECT_EQ(OwnFont(Control(IDC_FONTSAMPLE)), "9.Helvetica");
    EXPECT_STREQ(Ok().szFaceName, "Helvetica");
}

// A face that does not fit the look's face field is refused as the font
// dialog refuses it: cut, it would name another font.
TEST_F(AppearancePage, ADroppedFaceTooLongForTheLookIsRefused)
{
    struct Row {
        const char* name;
        const char* face;
        bool accepted;
        const char* sample;
    } rows[] = {
        {"31 bytes", "DejaVu Sans Mono Bold Strikeout", true, "9.DejaVu Sans Mono Bold Strikeout"},
        {"32 bytes", "DejaVu Sans Mono Bold Underscore", false, "9.WarpSans"},
        {"37 bytes", "DejaVu Serif Bold Italic Underscore", false, "9.WarpSans"},
    };
    for (const Row& r : rows) {
        WTDLOOK look = UnsetLook();
        std::strcpy(look.szFaceName, "WarpSans");
        Open(look);
        EXPECT_EQ(DropText(Control(IDC_FONTSAMPLE), r.face), r.accepted) << r.name;
        EXPECT_EQ(OwnFont(Control(IDC_FONTSAMPLE)), r.sample) << r.name;
        EXPECT_STREQ(Ok().szFaceName, std::strchr(r.sample, '.') + 1) << r.name;
    }
}

// The whole notebook over a real panel.
class AppearanceNotebook : public ClockPropsFixture {
protected:
    // The page of the open notebook, turned to the top.
    static HWND ShowPage(HWND dlg)
    {
        const HWND book = Book(dlg);
        const ULONG last = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_LAST, 0)));
        WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(last), MPVOID);
        return WinQueryWindow(Item(dlg, IDC_FONTSAMPLE), QW_PARENT);
    }

    static void SetColour(HWND hwnd, ULONG id, ULONG clr) { WinSetPresParam(hwnd, id, sizeof clr, &clr); }
};

TEST_F(AppearanceNotebook, IsTheSecondPageTabbedAppearance)
{
    AddPanel(Record("UTC0", u"Clock"));
    static std::string secondTab;
    user = [](HWND dlg) {
        const HWND book = Book(dlg);
        const ULONG first = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_FIRST, 0)));
        const ULONG second = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPFROMLONG(first), MPFROM2SHORT(BKA_NEXT, 0)));
        CHAR sz[64] = "";
        BOOKTEXT q = {sz, sizeof sz};
        WinSendMsg(book, BKM_QUERYTABTEXT, MPFROMLONG(second), MPFROMP(&q));
        secondTab = sz;
        EXPECT_EQ(WinQueryWindow(Item(dlg, IDC_FONTSAMPLE), QW_PARENT),
                  HWND(LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(second), MPVOID))));
        PressButton(dlg, DID_CANCEL);
    };
    EditClockProperties(client, 0);
    EXPECT_EQ(secondTab, "~Appearance");
}

TEST_F(AppearanceNotebook, OkAppliesTheLookAndKeepsAnUnchangedFont)
{
    const HWND panel = AddPanel(Record("UTC0", u"Styled"));
    static const char font[] = "14.WarpSans";
    WinSetPresParam(panel, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
    SetColour(panel, PP_BACKGROUNDCOLOR, 0x203040);
    SetColour(panel, PP_SEPARATORCOLOR, 0x00FF00);
    static std::string sample;
    user = [](HWND dlg) {
        ShowPage(dlg);
        sample = OwnFont(Item(dlg, IDC_FONTSAMPLE));
        PressButton(dlg, DID_OK);
    };
    EXPECT_EQ(EditClockProperties(client, 0), 1u);
    EXPECT_EQ(sample, "9.WarpSans");
    EXPECT_EQ(OwnFont(panel), "14.WarpSans") << "the size the panel had, whatever the sample showed";
    EXPECT_EQ(OwnColour(panel, PP_BACKGROUNDCOLOR), 0x203040u);
    EXPECT_EQ(OwnColour(panel, PP_SEPARATORCOLOR), 0x00FF00u);
}

TEST_F(AppearanceNotebook, AClockWithoutColoursGetsTheSystemColoursItsWellsShowed)
{
    const HWND panel = AddPanel(Record("UTC0", u"Plain"));
    for (ULONG id : {PP_FOREGROUNDCOLOR, PP_BACKGROUNDCOLOR, PP_BORDERCOLOR, PP_SEPARATORCOLOR})
        WinRemovePresParam(panel, id);
    user = [](HWND dlg) { PressButton(dlg, DID_OK); };
    EXPECT_EQ(EditClockProperties(client, 0), 1u);
    EXPECT_EQ(OwnColour(panel, PP_BACKGROUNDCOLOR), SysColour(SYSCLR_WINDOW));
    EXPECT_EQ(OwnColour(panel, PP_FOREGROUNDCOLOR), SysColour(SYSCLR_WINDOWTEXT));
    EXPECT_EQ(OwnColour(panel, PP_BORDERCOLOR), SysColour(SYSCLR_WINDOWTEXT));
    EXPECT_EQ(OwnColour(panel, PP_SEPARATORCOLOR), SysColour(SYSCLR_WINDOWTEXT));
}

TEST_F(AppearanceNotebook, DropsReachThePanelOnOkOnly)
{
    struct Row {
        const char* name;
        ULONG end;
        ULONG result;
    } rows[] = {
        {"OK", DID_OK, 1},
        {"Cancel", DID_CANCEL, 0},
    };
    for (const Row& r : rows) {
        const HWND panel = AddPanel(Record("UTC0", u"Dropped on"));
        SetColour(panel, PP_FOREGROUNDCOLOR, 0x000001);
        static ULONG end;
        end = r.end;
        user = [](HWND dlg) {
            ShowPage(dlg);
            EXPECT_TRUE(DropText(Item(dlg, IDC_FOREGROUNDWELL), "#fedcba"));
            EXPECT_TRUE(DropText(Item(dlg, IDC_FONTSAMPLE), "DejaVu Serif"));
            PressButton(dlg, end);
        };
        EXPECT_EQ(EditClockProperties(client, app.count - 1), r.result) << r.name;
        EXPECT_EQ(OwnColour(panel, PP_FOREGROUNDCOLOR), r.result ? 0xFEDCBAu : 0x000001u) << r.name;
        EXPECT_EQ(OwnFont(panel), r.result ? "10.DejaVu Serif" : "") << r.name;
    }
}

TEST_F(AppearanceNotebook, ThePagesOkAndCancelEndTheNotebook)
{
    struct Row {
        const char* name;
        void (*end)(HWND page);
        ULONG result;
    } rows[] = {
        {"OK from the page",
         [](HWND page) { WinPostMsg(page, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE)); }, 1},
        {"Escape on a page button",
         [](HWND page) { WinSimulateKey(WinWindowFromID(page, IDC_CHOOSEBORDER), 0, VK_ESC, 0x1B); }, 0},
    };
    for (const Row& r : rows) {
        const HWND panel = AddPanel(Record("UTC0", u"Ended"));
        static void (*end)(HWND);
        end = r.end;
        user = [](HWND dlg) {
            const HWND page = ShowPage(dlg);
            EXPECT_TRUE(DropText(WinWindowFromID(page, IDC_BORDERWELL), "#123123"));
            end(page);
        };
        EXPECT_EQ(EditClockProperties(client, app.count - 1), r.result) << r.name;
        EXPECT_EQ(OwnColour(panel, PP_BORDERCOLOR) == 0x123123u, r.result == 1) << r.name;
    }
}

// "Font..." runs the font dialog from the sample's face; only the face it
// gives comes back, at the sample's own point size, and the clock keeps its
// own.
TEST_F(AppearanceNotebook, TheFontButtonChangesTheFaceThroughTheFontDialog)
{
    struct Row {
        const char* name;
        ULONG fontDialogEnd;
        const char* sample;
        const char* panel;
    } rows[] = {
        {"OK in the font dialog", DID_OK, "9.DejaVu Serif", "12.DejaVu Serif"},
        {"Cancel in the font dialog", DID_CANCEL, "9.WarpSans", "12.WarpSans"},
    };
    for (const Row& r : rows) {
        const HWND panel = AddPanel(Record("UTC0", u"Faced"));
        static const char font[] = "12.WarpSans";
        WinSetPresParam(panel, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
        static ULONG fontDialogEnd;
        static std::string sample;
        fontDialogEnd = r.fontDialogEnd;
        user = [](HWND dlg) {
            if (opened.size() == 2) {  // the font dialog over the page
                EXPECT_TRUE(::ChooseItem(dlg, DID_NAME, "DejaVu Serif"));
                ::PressButton(dlg, fontDialogEnd);
                return;
            }
            const HWND page = ShowPage(dlg);
            WinSendMsg(WinWindowFromID(page, IDC_CHOOSEFONT), BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
            sample = OwnFont(Item(dlg, IDC_FONTSAMPLE));
            PressButton(dlg, DID_OK);
        };
        opened.clear();
        EXPECT_EQ(EditClockProperties(client, app.count - 1), 1u) << r.name;
        ASSERT_EQ(opened.size(), 2u) << r.name << ": the notebook, then the font dialog";
        EXPECT_EQ(opened[1].title, "Font") << r.name;
        EXPECT_EQ(sample, r.sample) << r.name;
        EXPECT_EQ(OwnFont(panel), r.panel) << r.name;
    }
}

// The page offers faces and never sizes: OK gives a chosen face the size the
// clock had, and a clock whose face did not change keeps its font as it was.
TEST_F(AppearanceNotebook, OkKeepsTheClocksPointSize)
{
    enum class Act { Nothing, ChooseInDialog, Drop };
    struct Row {
        const char* name;
        const char* before;  // the panel's own font; "" for none
        Act act;
        const char* face;  // chosen or dropped
        const char* after;
    } rows[] = {
        {"OK without a change", "9.WarpSans", Act::Nothing, "", "9.WarpSans"},
        {"OK without a change on a face at 10", "10.DejaVu Serif", Act::Nothing, "", "10.DejaVu Serif"},
        {"a face chosen for a clock of 12 points", "12.WarpSans", Act::ChooseInDialog, "DejaVu Sans", "12.DejaVu Sans"},
        {"the same face chosen again", "12.DejaVu Serif", Act::ChooseInDialog, "DejaVu Serif", "12.DejaVu Serif"},
        {"a face dropped on a clock of 9 points", "9.WarpSans", Act::Drop, "DejaVu Serif", "9.DejaVu Serif"},
        {"a face dropped on a clock without one", "", Act::Drop, "DejaVu Serif", "10.DejaVu Serif"},
        {"a clock without a face, unchanged", "", Act::Nothing, "", ""},
    };
    for (const Row& r : rows) {
        const HWND panel = AddPanel(Record("UTC0", u"Sized"));
        if (r.before[0])
            WinSetPresParam(panel, PP_FONTNAMESIZE, ULONG(std::strlen(r.before) + 1), const_cast<char*>(r.before));
        static const Row* row;
        row = &r;
        user = [](HWND dlg) {
            if (opened.size() == 2) {  // the font dialog over the page
                EXPECT_TRUE(::ChooseItem(dlg, DID_NAME, row->face)) << row->name;
                ::PressButton(dlg, DID_OK);
                return;
            }
            const HWND page = ShowPage(dlg);
            if (row->act == Act::ChooseInDialog)
                WinSendMsg(WinWindowFromID(page, IDC_CHOOSEFONT), BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
            if (row->act == Act::Drop) {
                EXPECT_TRUE(DropText(Item(dlg, IDC_FONTSAMPLE), row->face)) << row->name;
            }
            PressButton(dlg, DID_OK);
        };
        opened.clear();
        EXPECT_EQ(EditClockProperties(client, app.count - 1), 1u) << r.name;
        EXPECT_EQ(OwnFont(panel), r.after) << r.name;
    }
}

// Each colour button opens the colour dialog titled with what it sets,
// centred over the notebook; the focus is back on the button afterwards.
TEST_F(AppearanceNotebook, AColourButtonsDialogIsTitledCentredAndGivesTheFocusBack)
{
    struct Row {
        ULONG idButton;
        const char* title;
    } rows[] = {
        {IDC_CHOOSEBACKGROUND, "Background colour"},
        {IDC_CHOOSEFOREGROUND, "Foreground colour"},
        {IDC_CHOOSEBORDER, "Border colour"},
        {IDC_CHOOSESEPARATOR, "Separator line colour"},
    };
    const HLIB hlibConfig = WinLoadLibrary(hab, "WPCONFIG.DLL");
    ASSERT_TRUE(hlibConfig);
    AddPanel(Record("UTC0", u"Coloured"));
    for (const Row& r : rows) {
        static ULONG idButton, focusAfter;
        static SWP book, colour;
        idButton = r.idButton;
        focusAfter = 0;
        user = [](HWND dlg) {
            if (opened.size() == 2) {  // the colour dialog over the page
                WinQueryWindowPos(dlg, &colour);
                WinSendMsg(WinWindowFromID(dlg, DID_CANCEL), BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
                return;
            }
            WinQueryWindowPos(dlg, &book);
            const HWND button = WinWindowFromID(ShowPage(dlg), idButton);
            WinSetFocus(HWND_DESKTOP, button);  // as the keyboard would, to press it
            WinSendMsg(button, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
            focusAfter = FocusId();
            PressButton(dlg, DID_CANCEL);
        };
        opened.clear();
        EditClockProperties(client, 0);
        ASSERT_EQ(opened.size(), 2u) << r.title << ": the notebook, then the colour dialog";
        EXPECT_EQ(opened[1].title, r.title);
        EXPECT_NEAR(colour.x + colour.cx / 2, book.x + book.cx / 2, 1) << r.title;
        EXPECT_NEAR(colour.y + colour.cy / 2, book.y + book.cy / 2, 1) << r.title;
        EXPECT_EQ(focusAfter, r.idButton) << r.title << ": the focus after the colour dialog";
    }
    WinDeleteLibrary(hab, hlibConfig);
}

}  // namespace
