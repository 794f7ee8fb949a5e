// WinFontDlg: the faces and styles it offers, the sample, a custom template
// whose controls are the dialog's, and what comes back in the block.
#include "DialogFixture.h"
#include "tests/platform/gpi/GpiFixture.h"
#include "tests/support/DialogGeometry.h"
#include "tests/support/FontDialogUser.h"

#include <QFontDatabase>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr HMODULE FONT_MODULE = 0x62;
constexpr USHORT IDD_CUSTOMFONT = 600;

const RESPRESCOLOR sampleColours[] = {
    {PP_BACKGROUNDCOLOR, 0xCCCCCC},
    {PP_HILITEBACKGROUNDCOLOR, 0xCCCCCC},
    {PP_DISABLEDBACKGROUNDCOLOR, 0xCC00CC},
    {0, 0},
};

constexpr ULONG SHOWN = WS_VISIBLE | WS_TABSTOP;
const RESDLGITEM customItems[] = {
    {WC_COMBOBOX, "", DID_NAME, 3, 2, 147, 82, CBS_DROPDOWNLIST | SHOWN, nullptr},
    {WC_COMBOBOX, "", DID_STYLE, 3, 17, 147, 46, CBS_DROPDOWNLIST | SHOWN, nullptr},
    {WC_BUTTON, "~OK", DID_OK, 3, 2, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | SHOWN, nullptr},
    {WC_BUTTON, "Cancel", DID_CANCEL, 45, 2, 40, 12, BS_PUSHBUTTON | SHOWN, nullptr},
    {WC_STATIC, "Sample", 65535, 3, 18, 147, 32, SS_GROUPBOX | WS_VISIBLE, nullptr},
    {WC_STATIC, "abcdABCD", DID_SAMPLE, 7, 22, 138, 19, SS_TEXT | DT_CENTER | WS_VISIBLE, nullptr, nullptr,
     sampleColours},
    {WC_COMBOBOX, "", DID_SIZE, 191, 0, 29, 16, CBS_DROPDOWN, nullptr},
    {WC_BUTTON, "~Display", DID_DISPLAY_FILTER, 158, 59, 52, 10, BS_AUTOCHECKBOX, nullptr},
    {WC_BUTTON, "Out~line", DID_OUTLINE, 158, 39, 42, 10, BS_AUTOCHECKBOX, nullptr},
};
// A template without the face list cannot be a font dialog.
const RESDLGITEM facelessItems[] = {
    {WC_BUTTON, "~OK", DID_OK, 3, 2, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | SHOWN, nullptr},
};
constexpr USHORT IDD_FACELESS = 601;

const RESDIALOG fontDialogs[] = {
    {IDD_CUSTOMFONT, "Font", 0, 0, 153, 95, FS_DLGBORDER, FCF_TITLEBAR | FCF_SYSMENU, "9.WarpSans", 850, customItems,
     sizeof customItems / sizeof customItems[0]},
    {IDD_FACELESS, "Font", 0, 0, 153, 95, FS_DLGBORDER, FCF_TITLEBAR, "9.WarpSans", 850, facelessItems, 1},
};
const RESMODULE fontModule = {nullptr, 0, nullptr, 0, nullptr, 0, fontDialogs, 2, nullptr, 0, nullptr, 0};

// --- what a user of the dialog sees and does ---------------------------------------------

std::string ItemText(HWND hwnd, SHORT i)
{
    CHAR sz[256] = "";
    WinSendMsg(hwnd, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof sz), MPFROMP(sz));
    return sz;
}

std::vector<std::string> Items(HWND hwnd)
{
    std::vector<std::string> texts;
    const SHORT n = SHORT(SHORT1FROMMR(WinSendMsg(hwnd, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
    for (SHORT i = 0; i < n; ++i) texts.push_back(ItemText(hwnd, i));
    return texts;
}

std::string Selected(HWND hwnd)
{
    const SHORT i = SHORT(SHORT1FROMMR(WinSendMsg(hwnd, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
    return i < 0 ? std::string() : ItemText(hwnd, i);
}

class FontDialog : public dlgtest::DialogSession {
protected:
    static inline std::function<void(HWND)> user;
    CHAR szFamily[FACESIZE] = "";
    FONTDLG fd{};

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DialogSession::SetUp());
        WinBindModuleResources(FONT_MODULE, &fontModule);
        user = [](HWND dlg) { PressButton(dlg, DID_CANCEL); };
        WinSetModalDialogHook([](HWND dlg, PVOID) { user(dlg); }, nullptr);
    }

    void TearDown() override
    {
        WinSetModalDialogHook(nullptr, nullptr);
        WinBindModuleResources(FONT_MODULE, nullptr);
        DialogSession::TearDown();
    }

    // The block as a program fills it for the custom template, starting
    // from a face at a size.
    void Start(const char* face, LONG points = 10, ULONG fl = FNTS_CENTER | FNTS_CUSTOM)
    {
        std::memset(&fd, 0, sizeof fd);
        std::strncpy(szFamily, face, FACESIZE - 1);
        fd.cbSize = sizeof fd;
        fd.pszFamilyname = szFamily;
        fd.usFamilyBufLen = sizeof szFamily;
        fd.fxPointSize = MAKEFIXED(points, 0);
        fd.fl = fl;
        fd.hMod = FONT_MODULE;
        fd.usDlgId = IDD_CUSTOMFONT;
    }

    HWND Run() { return WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fd); }
};

TEST_F(FontDialog, OkGivesTheChosenFaceAndItsMetrics)
{
    Start("DejaVu Sans");
    user = [](HWND dlg) {
        ASSERT_TRUE(ChooseItem(dlg, DID_NAME, "DejaVu Serif"));
        PressButton(dlg, DID_OK);
    };
    EXPECT_TRUE(Run());
    EXPECT_EQ(fd.lReturn, DID_OK);
    EXPECT_EQ(fd.lSRC, FNTS_SUCCESSFUL);
    EXPECT_STREQ(fd.fAttrs.szFacename, "DejaVu Serif");
    EXPECT_STREQ(szFamily, "DejaVu Serif");
    EXPECT_EQ(fd.fAttrs.usRecordLength, sizeof(FATTRS));
    EXPECT_GT(fd.fAttrs.lMatch, 0);
    EXPECT_EQ(fd.fAttrs.fsSelection, 0);
    EXPECT_EQ(fd.usWeight, FWEIGHT_NORMAL);
    EXPECT_EQ(fd.flType, 0u);
    EXPECT_GT(fd.lEmHeight, 0);
    EXPECT_EQ(fd.fxPointSize, MAKEFIXED(10, 0)) << "the template offers no size: it stays";
}

TEST_F(FontDialog, EndingWithoutOkLeavesTheBlocksFontAlone)
{
    struct Row {
        const char* name;
        std::function<void(HWND)> act;
    } rows[] = {
        {"the Cancel button", [](HWND dlg) { PressButton(dlg, DID_CANCEL); }},
        {"Escape", [](HWND dlg) { WinSimulateKey(dlg, 0, VK_ESC, 0x1B); }},
        {"the close button", [](HWND dlg) { WinPostMsg(dlg, WM_CLOSE, 0, 0); }},
    };
    for (const Row& r : rows) {
        Start("DejaVu Sans");
        std::strcpy(fd.fAttrs.szFacename, "Untouched");
        user = [&r](HWND dlg) {
            ASSERT_TRUE(ChooseItem(dlg, DID_NAME, "DejaVu Serif"));
            r.act(dlg);
        };
        EXPECT_TRUE(Run()) << r.name;
        EXPECT_EQ(fd.lReturn, DID_CANCEL) << r.name;
        EXPECT_STREQ(fd.fAttrs.szFacename, "Untouched") << r.name;
        EXPECT_STREQ(szFamily, "DejaVu Sans") << r.name;
    }
}

TEST_F(FontDialog, TheTemplatesControlsAreTheDialogs)
{
    Start("DejaVu Sans");
    struct Seen {
        std::vector<ULONG> shown, hidden;
        LONG background = 0, hilite = 0, disabled = 0;
        std::string preview;
    };
    static Seen seen;
    seen = Seen{};
    user = [](HWND dlg) {
        for (ULONG id : std::vector<ULONG>{DID_NAME, DID_STYLE, DID_SAMPLE, DID_OK, DID_CANCEL, DID_SIZE,
                                           DID_DISPLAY_FILTER, DID_OUTLINE})
            (WinIsWindowVisible(WinWindowFromID(dlg, id)) ? seen.shown : seen.hidden).push_back(id);
        const HWND sample = WinWindowFromID(dlg, DID_SAMPLE);
        WinQueryPresParamColor(sample, PP_BACKGROUNDCOLOR, 0, QPF_NOINHERIT, &seen.background);
        WinQueryPresParamColor(sample, PP_HILITEBACKGROUNDCOLOR, 0, QPF_NOINHERIT, &seen.hilite);
        WinQueryPresParamColor(sample, PP_DISABLEDBACKGROUNDCOLOR, 0, QPF_NOINHERIT, &seen.disabled);
        CHAR sz[64] = "";
        WinQueryWindowText(sample, sizeof sz, sz);
        seen.preview = sz;
        PressButton(dlg, DID_CANCEL);
    };
    ASSERT_TRUE(Run());
    EXPECT_EQ(seen.shown, (std::vector<ULONG>{DID_NAME, DID_STYLE, DID_SAMPLE, DID_OK, DID_CANCEL}));
    EXPECT_EQ(seen.hidden, (std::vector<ULONG>{DID_SIZE, DID_DISPLAY_FILTER, DID_OUTLINE}));
    EXPECT_EQ(seen.background, 0xCCCCCC);
    EXPECT_EQ(seen.hilite, 0xCCCCCC);
    EXPECT_EQ(seen.disabled, 0xCC00CC);
    EXPECT_EQ(seen.preview, "abcdABCD") << "no preview text of the block: the template's";
}

TEST_F(FontDialog, FacesAreListedOnceInOrderWithTheStartingFaceChosen)
{
    struct Row {
        const char* name;
        const char* start;
        const char* chosen;
    } rows[] = {
        {"an installed face", "DejaVu Serif", "DejaVu Serif"},
        {"a desktop face the fonts know by another name", "WarpSans", "WarpSans"},
        {"a face with a style", "DejaVu Serif Bold", "DejaVu Serif"},
    };
    for (const Row& r : rows) {
        Start(r.start);
        static std::vector<std::string> faces;
        static std::string chosen;
        user = [](HWND dlg) {
            faces = Items(WinWindowFromID(dlg, DID_NAME));
            chosen = Selected(WinWindowFromID(dlg, DID_NAME));
            PressButton(dlg, DID_CANCEL);
        };
        ASSERT_TRUE(Run()) << r.name;
        EXPECT_EQ(chosen, r.chosen) << r.name;
        EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end(), [](const std::string& a, const std::string& b) {
            return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
        })) << r.name;
        EXPECT_EQ(std::adjacent_find(faces.begin(), faces.end()), faces.end()) << r.name << ": each face once";
        EXPECT_NE(std::find(faces.begin(), faces.end(), "DejaVu Sans Mono"), faces.end()) << r.name;
    }
}

// A face's styles are those its fonts have: a face of one font has only
// Normal; the chosen style is part of the face that comes back.
TEST_F(FontDialog, TheStylesAreThoseOfTheChosenFace)
{
    for (const char* weight : {"Medium", "Bold"})
        for (const char* slant : {"R", "I"})
            ASSERT_NE(QFontDatabase::addApplicationFontFromData(BitmapFont(16, "Horaveld Styled", weight, slant)), -1);
    ASSERT_NE(QFontDatabase::addApplicationFontFromData(BitmapFont(16, "Horaveld Plain Bitmap")), -1);
    static std::vector<std::string> plainStyles, fullStyles;
    static std::string startStyle, boldSample;
    user = [](HWND dlg) {
        const HWND styles = WinWindowFromID(dlg, DID_STYLE);
        startStyle = Selected(styles);
        fullStyles = Items(styles);
        ASSERT_TRUE(ChooseItem(dlg, DID_NAME, "Horaveld Plain Bitmap"));
        plainStyles = Items(styles);
        ASSERT_TRUE(ChooseItem(dlg, DID_NAME, "Horaveld Styled"));
        ASSERT_TRUE(ChooseItem(dlg, DID_STYLE, "Bold"));
        boldSample = SampleFont(dlg);
        PressButton(dlg, DID_OK);
    };
    Start("Horaveld Styled Italic");
    ASSERT_TRUE(Run());
    EXPECT_EQ(startStyle, "Italic") << "the style of the starting face";
    EXPECT_EQ(fullStyles, (std::vector<std::string>{"Normal", "Italic", "Bold", "Bold Italic"}));
    EXPECT_EQ(plainStyles, (std::vector<std::string>{"Normal"}));
    EXPECT_EQ(boldSample, "10.Horaveld Styled Bold");
    EXPECT_STREQ(fd.fAttrs.szFacename, "Horaveld Styled Bold");
    EXPECT_STREQ(szFamily, "Horaveld Styled");
    EXPECT_EQ(fd.fAttrs.fsSelection, FATTR_SEL_BOLD);
    EXPECT_EQ(fd.usWeight, FWEIGHT_BOLD);
    EXPECT_EQ(fd.flType, 0u);
}

// The face that comes back names its style, so a style is offered only
// where the name still fits in the font attributes.
TEST_F(FontDialog, AStyleIsOfferedOnlyWhereItsFaceNameFits)
{
    const QByteArray shortName = "Horaveld Test Bitmap", longName = "Horaveld Long Test Bitmap Face";
    for (const QByteArray& family : {shortName, longName})
        for (const char* weight : {"Medium", "Bold"})
            ASSERT_NE(QFontDatabase::addApplicationFontFromData(BitmapFont(16, family, weight)), -1);
    static std::vector<std::string> shortStyles, longStyles;
    user = [](HWND dlg) {
        ASSERT_TRUE(ChooseItem(dlg, DID_NAME, "Horaveld Test Bitmap"));
        shortStyles = Items(WinWindowFromID(dlg, DID_STYLE));
        ASSERT_TRUE(ChooseItem(dlg, DID_NAME, "Horaveld Long Test Bitmap Face"));
        longStyles = Items(WinWindowFromID(dlg, DID_STYLE));
        PressButton(dlg, DID_CANCEL);
    };
    Start("DejaVu Sans");
    ASSERT_TRUE(Run());
    EXPECT_EQ(shortStyles, (std::vector<std::string>{"Normal", "Bold"}));
    EXPECT_EQ(longStyles, (std::vector<std::string>{"Normal"})) << "30 characters and \" Bold\" are too many";
}

TEST_F(FontDialog, TheSampleShowsTheFaceAsTheChoiceChanges)
{
    static std::vector<std::string> samples;
    samples.clear();
    user = [](HWND dlg) {
        samples.push_back(SampleFont(dlg));
        ChooseItem(dlg, DID_NAME, "DejaVu Sans Mono");
        samples.push_back(SampleFont(dlg));
        ChooseItem(dlg, DID_STYLE, "Bold");
        samples.push_back(SampleFont(dlg));
        PressButton(dlg, DID_CANCEL);
    };
    Start("WarpSans", 9);
    ASSERT_TRUE(Run());
    EXPECT_EQ(samples,
              (std::vector<std::string>{"9.WarpSans", "9.DejaVu Sans Mono", "9.DejaVu Sans Mono Bold"}));
}

// Without a template of its own the dialog has the same controls and lets
// the user pick a size too.
TEST_F(FontDialog, TheStandardLayoutOffersTheSize)
{
    static std::vector<std::string> sizes;
    static bool sizeShown = false;
    user = [](HWND dlg) {
        sizeShown = WinIsWindowVisible(WinWindowFromID(dlg, DID_SIZE));
        sizes = Items(WinWindowFromID(dlg, DID_SIZE));
        ChooseItem(dlg, DID_SIZE, "24");
        ChooseItem(dlg, DID_NAME, "DejaVu Serif");
        PressButton(dlg, DID_OK);
    };
    Start("DejaVu Sans", 13, FNTS_CENTER);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(sizeShown);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), "13"), sizes.end()) << "the size asked for is offered";
    EXPECT_EQ(fd.lReturn, DID_OK);
    EXPECT_STREQ(fd.fAttrs.szFacename, "DejaVu Serif");
    EXPECT_EQ(fd.fxPointSize, MAKEFIXED(24, 0));
}

// At the largest size the sample lies inside its group below the title, in
// the layer's own layout as in a template's.
TEST_F(FontDialog, TheSampleStaysInsideItsFrame)
{
    static std::vector<std::string> faults;
    user = [](HWND dlg) {
        ChooseItem(dlg, DID_SIZE, "72");
        QApplication::processEvents();
        faults = dialoggeometry::controlsAcrossGroupBoxes(dlg);
        PressButton(dlg, DID_CANCEL);
    };
    for (ULONG fl : {ULONG(FNTS_CENTER), ULONG(FNTS_CENTER | FNTS_CUSTOM)}) {
        SCOPED_TRACE(fl);
        faults = {"not run"};
        Start("DejaVu Sans", 72, fl);
        ASSERT_TRUE(Run());
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
    }
}

TEST_F(FontDialog, ABlockItCannotServeIsRefused)
{
    struct Row {
        const char* name;
        std::function<void(FONTDLG&)> spoil;
        LONG lSRC;
    } rows[] = {
        {"a block of another size", [](FONTDLG& f) { f.cbSize = 168; }, -1},
        {"a dialog procedure of its own", [](FONTDLG& f) { f.pfnDlgProc = WinDefDlgProc; }, FNTS_ERR_INVALID_PARM},
        {"modeless", [](FONTDLG& f) { f.fl |= FNTS_MODELESS; }, FNTS_ERR_INVALID_PARM},
        {"no such template", [](FONTDLG& f) { f.usDlgId = 999; }, FNTS_ERR_DIALOG_LOAD_ERROR},
        {"a template without a face list", [](FONTDLG& f) { f.usDlgId = IDD_FACELESS; }, FNTS_ERR_INVALID_DIALOG},
    };
    static int shown;
    user = [](HWND dlg) {
        ++shown;
        PressButton(dlg, DID_OK);
    };
    for (const Row& r : rows) {
        shown = 0;
        Start("DejaVu Sans");
        fd.lSRC = -1;
        r.spoil(fd);
        EXPECT_FALSE(Run()) << r.name;
        EXPECT_EQ(fd.lSRC, r.lSRC) << r.name;
        EXPECT_EQ(shown, 0) << r.name;
    }
    EXPECT_FALSE(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr));
}

}  // namespace
