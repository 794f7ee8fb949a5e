// GpiImage: 1-bit pictures drawn from the current position downwards, set
// bits in the current colour, clear bits leaving what is underneath.
#include "GpiFixture.h"

#include <vector>

namespace {

// The 16 by 16 sun of the compact panels, top row first.
const std::vector<BYTE> sun16 = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x13, 0x90, 0x0F, 0xE0, 0x0F, 0xE0,
    0x7F, 0xFC, 0x0F, 0xE0, 0x0F, 0xE0, 0x13, 0x90, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
};

bool BitOf(const std::vector<BYTE>& bits, int rowBytes, int row, int column)
{
    return (bits[size_t(row * rowBytes + column / 8)] >> (7 - column % 8)) & 1;
}

class GpiImages : public GpiTest {
protected:
    // Draws bits with the top-left corner at (x, y) over a background of two
    // colours (left half blue, right half green) so that a clear bit must
    // leave either one.
    QImage DrawOverStripes(const std::vector<BYTE>& bits, LONG cx, LONG cyImage, LONG x, LONG y, LONG color, bool rgb)
    {
        return Draw([&](HPS hps) {
            RECTL left = {0, 0, 100, 60}, right = {100, 0, 200, 60};
            WinFillRect(hps, &left, CLR_BLUE);
            WinFillRect(hps, &right, CLR_GREEN);
            if (rgb) GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
            ASSERT_TRUE(GpiSetColor(hps, color));
            POINTL at = {x, y};
            GpiMove(hps, &at);
            SIZEL size = {cx, cyImage};
            EXPECT_EQ(GpiImage(hps, 0, &size, LONG(bits.size()), bits.data()), GPI_OK);
            EXPECT_EQ(GpiQueryColor(hps), color);
        });
    }

    static QRgb Stripe(int x) { return x < 100 ? 0x0000FF : 0x00FF00; }
};

TEST_F(GpiImages, SetBitsTakeTheColourAndClearBitsLeaveTheBackground)
{
    struct Row {
        const char* name;
        LONG x, y;
        bool rgb;
        LONG color;
        QRgb drawn;
    } rows[] = {
        {"RGB colour", 10, 30, true, 0x123456, 0x123456},
        {"colour index", 10, 30, false, CLR_RED, 0xFF0000},
        {"across both stripes", 92, 40, true, 0xCCCCCC, 0xCCCCCC},
        {"at the window's top-left", 0, 59, true, 0x999999, 0x999999},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QImage img = DrawOverStripes(sun16, 16, 16, r.x, r.y, r.color, r.rgb);
        int coloured = 0;
        for (int py = 0; py < cy; ++py)
            for (int px = 0; px < cx; ++px) {
                const int row = r.y - py, column = px - r.x;
                const bool inside = row >= 0 && row < 16 && column >= 0 && column < 16;
                const bool set = inside && BitOf(sun16, 2, row, column);
                const QRgb got = PmPixel(img, px, py);
                if (got == r.drawn) ++coloured;
                ASSERT_EQ(got, set ? r.drawn : Stripe(px)) << "row " << row << ", column " << column;
            }
        EXPECT_EQ(coloured, 55) << "the sun has 55 set bits";
    }
}

TEST_F(GpiImages, RowsArePaddedToWholeBytes)
{
    // 10 pixels wide: two bytes a row, the last six bits of each row unused
    // and set here to show that they stay undrawn.
    const std::vector<BYTE> bits = {0xC0, 0x3F, 0x00, 0xFF, 0xFF, 0xFF};
    QImage img = DrawOverStripes(bits, 10, 3, 20, 20, 0x000000, true);
    struct Row {
        const char* name;
        int x, y;
        bool black;
    } rows[] = {
        {"row 0, first bit", 20, 20, true},    {"row 0, second bit", 21, 20, true},
        {"row 0, third bit clear", 22, 20, false}, {"row 0, ninth bit clear", 28, 20, false},
        {"padding after row 0", 30, 20, false},  {"row 1 is a row lower and clear", 20, 19, false},
        {"row 1, ninth bit", 28, 19, true},    {"row 1, tenth bit", 29, 19, true},
        {"padding after row 1", 30, 19, false}, {"row 2, all ten", 25, 18, true},
        {"padding after row 2", 30, 18, false}, {"below the image", 25, 17, false},
        {"above the image", 20, 21, false},
    };
    for (const Row& r : rows) EXPECT_EQ(PmPixel(img, r.x, r.y), r.black ? 0u : Stripe(r.x)) << r.name;
}

TEST_F(GpiImages, MalformedImagesAreRefused)
{
    HPS hps = WinGetPS(hwnd);
    SIZEL sun = {16, 16}, negative = {-1, 16};
    struct Row {
        const char* name;
        HPS hps;
        LONG format;
        const SIZEL* size;
        LONG length;
        const BYTE* data;
    } rows[] = {
        {"no presentation space", 0x7777, 0, &sun, 32, sun16.data()},
        {"another format", hps, 1, &sun, 32, sun16.data()},
        {"no size", hps, 0, nullptr, 32, sun16.data()},
        {"negative size", hps, 0, &negative, 32, sun16.data()},
        {"fewer bytes than rows", hps, 0, &sun, 31, sun16.data()},
        {"no data", hps, 0, &sun, 32, nullptr},
    };
    for (const Row& r : rows) EXPECT_EQ(GpiImage(r.hps, r.format, r.size, r.length, r.data), GPI_ERROR) << r.name;
    WinReleasePS(hps);
}

}  // namespace
