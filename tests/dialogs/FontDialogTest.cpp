// ChooseFont: the font dialog with template 600 over the appearance page,
// started from a clock's face; only the face comes back.
#include "MainWindowFixture.h"
#include "dialogs/FontDialog.h"
#include "tests/platform/gpi/GpiFixture.h"
#include "tests/support/FontDialogUser.h"

#include <QFontDatabase>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

std::string Selected(HWND hwndDlg, ULONG id)
{
    CHAR sz[128] = "";
    WinQueryWindowText(WinWindowFromID(hwndDlg, id), sizeof sz, sz);
    return sz;
}

// What the user saw when the dialog opened.
struct Opened {
    std::string title, face, style, sample;
    ULONG hiddenShown = 0;  // of the controls template 600 hides
    LONG sampleBackground = 0;
};

class ChooseFontTest : public ::testing::Test, protected MainWindowSession {
protected:
    static inline std::function<void(HWND)> user;
    static inline Opened opened;

    void SetUp() override
    {
        opened = Opened{};
        user = [](HWND dlg) { PressButton(dlg, DID_CANCEL); };
        ASSERT_NO_FATAL_FAILURE(OpenMainWindow(300, 200));
        WinSetModalDialogHook(
            [](HWND dlg, PVOID) {
                CHAR sz[64] = "";
                WinQueryWindowText(dlg, sizeof sz, sz);
                opened = {sz, Selected(dlg, DID_NAME), Selected(dlg, DID_STYLE), SampleFont(dlg)};
                for (ULONG id : {DID_SIZE, DID_DISPLAY_FILTER, DID_PRINTER_FILTER, DID_OUTLINE, DID_UNDERSCORE,
                                 DID_STRIKEOUT})
                    opened.hiddenShown += WinIsWindowVisible(WinWindowFromID(dlg, id)) ? 1 : 0;
                WinQueryPresParamColor(WinWindowFromID(dlg, DID_SAMPLE), PP_BACKGROUNDCOLOR, 0, QPF_NOINHERIT,
                                       &opened.sampleBackground);
                user(dlg);
            },
            nullptr);
    }

    void TearDown() override
    {
        WinSetModalDialogHook(nullptr, nullptr);
        CloseMainWindow();
    }
};

TEST_F(ChooseFontTest, TheDialogOpensOnTheFaceAtTenPoints)
{
    CHAR szFace[32] = "WarpSans";
    EXPECT_EQ(ChooseFont(client, szFace, sizeof szFace), 0u);
    EXPECT_EQ(opened.title, "Font") << "template 600";
    EXPECT_EQ(opened.hiddenShown, 0u) << "neither the point size nor the emphasis is offered";
    EXPECT_EQ(opened.sampleBackground, 0xCCCCCC);
    EXPECT_EQ(opened.face, "WarpSans");
    EXPECT_EQ(opened.style, "Normal");
    EXPECT_EQ(opened.sample, "10.WarpSans");
}

TEST_F(ChooseFontTest, ABitmapFaceOpensAtItsOwnSize)
{
    ASSERT_NE(QFontDatabase::addApplicationFontFromData(BitmapFont(16)), -1);
    HPS hps = WinGetPS(client);
    FONTMETRICS fm{};
    LONG count = 1;
    GpiQueryFonts(hps, QF_PUBLIC, "Horaveld Test Bitmap", &count, sizeof fm, &fm);
    WinReleasePS(hps);
    ASSERT_EQ(count, 1);

    CHAR szFace[32] = "Horaveld Test Bitmap";
    ChooseFont(client, szFace, sizeof szFace);
    EXPECT_EQ(opened.sample, std::to_string(std::lround(fm.sNominalPointSize / 10.0)) + ".Horaveld Test Bitmap");
}

TEST_F(ChooseFontTest, OkGivesTheChosenFaceAloneWithinTheRoom)
{
    struct Row {
        const char* name;
        ULONG room;
        const char* face;
    } rows[] = {
        {"room enough", 32, "DejaVu Serif Bold"},
        {"room for 17 and the end", 18, "DejaVu Serif Bold"},
        {"room for 7", 8, "DejaVu "},
        {"room for nothing but the end", 1, ""},
    };
    user = [](HWND dlg) {
        ASSERT_TRUE(ChooseItem(dlg, DID_NAME, "DejaVu Serif"));
        ASSERT_TRUE(ChooseItem(dlg, DID_STYLE, "Bold"));
        PressButton(dlg, DID_OK);
    };
    for (const Row& r : rows) {
        CHAR buffer[40];
        std::memset(buffer, 'x', sizeof buffer);
        std::strcpy(buffer, "WarpSans");
        const CHAR beyond = buffer[r.room];
        EXPECT_EQ(ChooseFont(client, buffer, r.room), 1u) << r.name;
        EXPECT_STREQ(buffer, r.face) << r.name;
        EXPECT_EQ(buffer[r.room], beyond) << r.name << ": nothing written beyond the room";
    }
}

TEST_F(ChooseFontTest, CancelLeavesTheFace)
{
    user = [](HWND dlg) {
        ASSERT_TRUE(ChooseItem(dlg, DID_NAME, "DejaVu Serif"));
        PressButton(dlg, DID_CANCEL);
    };
    CHAR szFace[32] = "WarpSans";
    EXPECT_EQ(ChooseFont(client, szFace, sizeof szFace), 0u);
    EXPECT_STREQ(szFace, "WarpSans");
}

// A buffer without room even for the end of a text cannot take a face.
TEST_F(ChooseFontTest, NoRoomAtAllOpensNoDialog)
{
    user = [](HWND dlg) {
        ASSERT_TRUE(ChooseItem(dlg, DID_NAME, "DejaVu Serif"));
        PressButton(dlg, DID_OK);
    };
    CHAR szFace[32] = "WarpSans";
    EXPECT_EQ(ChooseFont(client, szFace, 0), 0u);
    EXPECT_STREQ(szFace, "WarpSans");
    EXPECT_EQ(opened.title, "") << "the dialog did not open";
}

}  // namespace
