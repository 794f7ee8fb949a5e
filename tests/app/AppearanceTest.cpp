// The appearance record: its stored bytes, and how it is set on a panel and
// collected from one.
#include "AppFixture.h"

#include <cstring>

#include "app/Appearance.h"

namespace {

std::string Packed(const WTDLOOK& look)
{
    BYTE ab[WTD_LOOK_SIZE];
    PackLook(&look, ab);
    return std::string(reinterpret_cast<const char*>(ab), sizeof ab);
}

TEST(AppearanceRecord, StoredLittleEndianAtItsOffsets)
{
    WTDLOOK look{};
    std::strcpy(look.szFaceName, "Helv");
    look.clrBackground = 0x00112233;
    look.clrForeground = WTD_NOCOLOR;
    look.clrBorder = 0x00445566;
    look.clrSeparator = 0x00778899;
    const std::string expected = std::string("Helv") + std::string(28, '\0') + std::string("\x33\x22\x11\x00", 4) +
                                 std::string("\x00\x00\x00\xFF", 4) + std::string("\x66\x55\x44\x00", 4) +
                                 std::string("\x99\x88\x77\x00", 4);
    EXPECT_EQ(Packed(look), expected);

    WTDLOOK back;
    std::memset(&back, 0x5A, sizeof back);
    UnpackLook(reinterpret_cast<const BYTE*>(expected.data()), &back);
    EXPECT_EQ(std::memcmp(&back, &look, sizeof look), 0);
}

TEST(AppearanceRecord, AFaceNameFillingItsFieldIsCut)
{
    std::string bytes(WTD_LOOK_SIZE, '\0');
    std::memset(bytes.data(), 'F', 32);
    WTDLOOK look;
    UnpackLook(reinterpret_cast<const BYTE*>(bytes.data()), &look);
    EXPECT_EQ(std::string(look.szFaceName), std::string(WTD_FACENAME_MAX, 'F'));
}

class AppearanceTest : public AppFixture {
protected:
    HWND panel = NULLHANDLE;
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        AddPanels(1);
        panel = app.panels[0];
    }
    ULONG Colour(ULONG id)
    {
        ULONG clr = 0, found = 0;
        return WinQueryPresParam(panel, id, 0, &found, sizeof clr, &clr, QPF_NOINHERIT) ? clr : WTD_NOCOLOR;
    }
    std::string Font()
    {
        CHAR sz[64] = "";
        ULONG found = 0;
        return WinQueryPresParam(panel, PP_FONTNAMESIZE, 0, &found, sizeof sz, sz, QPF_NOINHERIT) ? sz : "";
    }
};

TEST_F(AppearanceTest, ApplyingSetsWhatIsSetInItsOrder)
{
    struct Row {
        const char* name;
        WTDLOOK look;
        std::vector<ULONG> order;
        std::string font;
    } rows[] = {
        {"everything", {"DejaVu Sans", 0x000001, 0x000002, 0x000003, 0x000004},
         {PP_FOREGROUNDCOLOR, PP_BACKGROUNDCOLOR, PP_BORDERCOLOR, PP_SEPARATORCOLOR, PP_FONTNAMESIZE},
         "10.DejaVu Sans"},
        {"black is a colour, the marker is none", {"", 0, WTD_NOCOLOR, WTD_NOCOLOR, 0}, {PP_BACKGROUNDCOLOR,
         PP_SEPARATORCOLOR}, ""},
        {"nothing", {"", WTD_NOCOLOR, WTD_NOCOLOR, WTD_NOCOLOR, WTD_NOCOLOR}, {}, ""},
    };
    for (const Row& r : rows) {
        for (ULONG id : {PP_FOREGROUNDCOLOR, PP_BACKGROUNDCOLOR, PP_BORDERCOLOR, PP_SEPARATORCOLOR, PP_FONTNAMESIZE})
            WinRemovePresParam(panel, id);
        logs[0].presParams.clear();
        ApplyLook(panel, &r.look);
        EXPECT_EQ(logs[0].presParams, r.order) << r.name;
        EXPECT_EQ(Colour(PP_BACKGROUNDCOLOR), r.look.clrBackground) << r.name;
        EXPECT_EQ(Colour(PP_FOREGROUNDCOLOR), r.look.clrForeground) << r.name;
        EXPECT_EQ(Colour(PP_BORDERCOLOR), r.look.clrBorder) << r.name;
        EXPECT_EQ(Colour(PP_SEPARATORCOLOR), r.look.clrSeparator) << r.name;
        EXPECT_EQ(Font(), r.font) << r.name;
    }
}

TEST_F(AppearanceTest, CollectingCountsInheritedColoursButNotAnInheritedSeparatorOrFont)
{
    ULONG fg = 0x00ABCDEF, border = 0x00010203, sep = 0x00111111;
    WinSetPresParam(client, PP_FOREGROUNDCOLOR, sizeof fg, &fg);
    WinSetPresParam(client, PP_BORDERCOLOR, sizeof border, &border);
    WinSetPresParam(client, PP_SEPARATORCOLOR, sizeof sep, &sep);
    WinSetPresParam(client, PP_FONTNAMESIZE, sizeof "12.Courier", const_cast<char*>("12.Courier"));
    LONG index = CLR_RED;
    WinSetPresParam(panel, PP_BACKGROUNDCOLORINDEX, sizeof index, &index);
    WTDLOOK look;
    std::memset(&look, 0x5A, sizeof look);
    CollectLook(panel, &look);
    EXPECT_EQ(look.clrForeground, fg) << "inherited from the client";
    EXPECT_EQ(look.clrBorder, border) << "inherited from the client";
    EXPECT_EQ(look.clrBackground, 0x00FF0000u) << "an index comes back as RGB";
    EXPECT_EQ(look.clrSeparator, WTD_NOCOLOR) << "only the panel's own separator colour counts";
    EXPECT_STREQ(look.szFaceName, "") << "only the panel's own font counts";
    EXPECT_EQ(Packed(look).substr(1, 31), std::string(31, '\0')) << "the record starts all zero";
}

TEST_F(AppearanceTest, CollectingTakesTheFaceAfterThePointSize)
{
    struct Row {
        const char* value;
        const char* face;
    } rows[] = {
        {"9.WarpSans", "WarpSans"},
        {"14.Times New Roman MT 30", "Times New Roman MT 30"},
        {"10.A face name longer than the thirty-six byte buffer", "A face name longer than the thi"},
        {"NoPoint", ""},
    };
    for (const Row& r : rows) {
        WinSetPresParam(panel, PP_FONTNAMESIZE, ULONG(std::strlen(r.value) + 1), const_cast<char*>(r.value));
        WTDLOOK look;
        CollectLook(panel, &look);
        EXPECT_STREQ(look.szFaceName, r.face) << r.value;
    }
}

}  // namespace
