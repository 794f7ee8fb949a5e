#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

#include "platform/os2.h"
#include "platform/win/pmext.h"
#include "tests/support/PmSessionFixture.h"
#include "timefmt/Glyphs.h"

namespace {

constexpr LONG kCanvas = 48;
constexpr LONG kBackground = 0x204060;

// One glyph operation and what it must draw.
struct GlyphCase {
    const char* name;
    void (*draw)(HPS);
    const BYTE* bits;
    LONG cxy;
    LONG setPixels;  // set bits of the published rows
    LONG shade;      // mask of the glyph colour's red, green and blue; 0xFFFFFF: the colour itself
};

const GlyphCase kGlyphs[] = {
    {"SunriseInCurrentColour", DrawSunriseGlyph, abSunrise16, 16, 50, 0xFFFFFF},
    {"SunsetInCurrentColour", DrawSunsetGlyph, abSunset16, 16, 50, 0xFFFFFF},
    {"SmallSunShadedCC", DrawSunSmall, abSun16, 16, 55, 0xCCCCCC},
    {"LargeSunShaded99", DrawSunLarge, abSun32, 32, 253, 0x999999},
    {"SmallMoonShadedCC", DrawMoonSmall, abMoon16, 16, 53, 0xCCCCCC},
    {"LargeMoonShaded99", DrawMoonLarge, abMoon32, 32, 208, 0x999999},
};

bool BitSet(const BYTE* bits, LONG cxy, LONG col, LONG row)
{
    const LONG bytesPerRow = cxy / 8;
    return (bits[row * bytesPerRow + col / 8] >> (7 - col % 8)) & 1;
}

// A window that fills itself with the background, sets a colour, moves to a
// point and calls one glyph operation; it notes the colour afterwards.
class GlyphsTest : public PmSessionFixture {
protected:
    static inline std::function<void(HPS)> paint;
    HWND hwnd = NULLHANDLE;
    QTemporaryDir dir;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PmSessionFixture::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, "GlyphCanvas", CanvasProc, 0, 0));
        hwnd = WinCreateWindow(HWND_DESKTOP, "GlyphCanvas", "", WS_VISIBLE, 0, 0, kCanvas, kCanvas, NULLHANDLE,
                               HWND_TOP, 1, nullptr, nullptr);
        ASSERT_TRUE(hwnd);
    }
    void TearDown() override
    {
        paint = nullptr;
        WinDestroyWindow(hwnd);
        PmSessionFixture::TearDown();
    }

    static MRESULT EXPENTRY CanvasProc(HWND h, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg != WM_PAINT) return WinDefWindowProc(h, msg, mp1, mp2);
        HPS hps = WinBeginPaint(h, NULLHANDLE, nullptr);
        GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
        RECTL all = {0, 0, kCanvas, kCanvas};
        WinFillRect(hps, &all, kBackground);
        if (paint) paint(hps);
        WinEndPaint(hps);
        return 0;
    }

    // Draws with colour current and the glyph's top-left at (x, y); returns
    // the picture and the colour current after the operation.
    QImage Draw(void (*draw)(HPS), LONG colour, LONG x, LONG y, LONG* pAfter)
    {
        paint = [=](HPS hps) {
            GpiSetColor(hps, colour);
            const POINTL ptl = {x, y};
            GpiMove(hps, &ptl);
            draw(hps);
            *pAfter = GpiQueryColor(hps);
        };
        const QByteArray file = QDir(dir.path()).filePath("glyph.png").toLocal8Bit();
        EXPECT_TRUE(WinSaveWindowImage(hwnd, file.constData()));
        return QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
    }

    // The RGB of PM pixel (x, y), origin bottom left.
    static LONG Pixel(const QImage& img, LONG x, LONG y)
    {
        return static_cast<LONG>(img.pixel(x, img.height() - 1 - y) & 0xFFFFFF);
    }
};

TEST_F(GlyphsTest, GlyphChangesExactlyItsSetPixelsInItsColourAndRestoresTheColour)
{
    const LONG x = 7, y = 40;  // top-left of the glyph, PM coordinates
    const LONG colours[] = {0xFFFFFF, 0x000000, 0x3C9FE5};
    for (const GlyphCase& g : kGlyphs) {
        for (LONG colour : colours) {
            SCOPED_TRACE(std::string(g.name) + " colour " + std::to_string(colour));
            LONG after = -1;
            const QImage img = Draw(g.draw, colour, x, y, &after);
            ASSERT_FALSE(img.isNull());
            EXPECT_EQ(after, colour) << "the current colour is restored";
            const LONG glyphColour = colour & g.shade;
            LONG changed = 0;
            for (LONG py = 0; py < kCanvas; ++py) {
                for (LONG px = 0; px < kCanvas; ++px) {
                    const LONG col = px - x, row = y - py;
                    const bool inside = col >= 0 && col < g.cxy && row >= 0 && row < g.cxy;
                    const bool set = inside && BitSet(g.bits, g.cxy, col, row);
                    const LONG seen = Pixel(img, px, py);
                    if (seen != kBackground) ++changed;
                    if (set)
                        EXPECT_EQ(seen, glyphColour) << "set bit at column " << col << " row " << row;
                    else
                        EXPECT_EQ(seen, kBackground) << "untouched pixel " << px << "," << py;
                }
            }
            EXPECT_EQ(changed, g.setPixels);
        }
    }
}

TEST_F(GlyphsTest, SunriseHorizonLiesOnRowNine)
{
    const LONG x = 10, y = 30;
    LONG after = 0;
    const QImage img = Draw(DrawSunriseGlyph, 0xFFFFFF, x, y, &after);
    for (LONG px = x; px <= x + 12; ++px) EXPECT_EQ(Pixel(img, px, y - 9), 0xFFFFFF) << "x " << px;
    EXPECT_EQ(Pixel(img, x - 1, y - 9), kBackground);
    EXPECT_EQ(Pixel(img, x + 13, y - 9), kBackground);
    for (LONG row = 10; row < 16; ++row)
        for (LONG px = x; px < x + 16; ++px) EXPECT_EQ(Pixel(img, px, y - row), kBackground) << "below the horizon";
}

TEST_F(GlyphsTest, SunsetHorizonLiesOnRowFive)
{
    const LONG x = 10, y = 30;
    LONG after = 0;
    const QImage img = Draw(DrawSunsetGlyph, 0xFFFFFF, x, y, &after);
    for (LONG px = x; px <= x + 12; ++px) EXPECT_EQ(Pixel(img, px, y - 5), 0xFFFFFF) << "x " << px;
    for (LONG row = 0; row < 5; ++row)
        for (LONG px = x; px < x + 16; ++px) EXPECT_EQ(Pixel(img, px, y - row), kBackground) << "above the horizon";
}

TEST_F(GlyphsTest, SystemColourIsShadedFromItsRgbValue)
{
    const LONG rgb = WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0);
    ASSERT_GE(rgb, 0);
    LONG after = 0;
    const QImage img = Draw(DrawSunLarge, SYSCLR_WINDOW, 0, 40, &after);
    EXPECT_EQ(after, SYSCLR_WINDOW) << "the index itself is restored";
    // Row 18 of the large sun is its widest ray line, from column 2 to 28.
    EXPECT_EQ(Pixel(img, 15, 40 - 18), rgb & 0x999999);
}

}  // namespace

// The moon drawn as a shape shows its phase: which quarter of the disc
// below the centre row (clear of the star) is lit, counted in pixels of the
// glyph's own colour.
TEST_F(GlyphsTest, MoonShapeShowsThePhaseOnTheSideTheSkyShows)
{
    constexpr LONG kSize = 41, x = 3, y = 44;  // the mark's top-left, PM coordinates
    const LONG cx = x + (kSize - 1) / 2, cy = y - (kSize - 1) / 2;
    const struct {
        const char* name;
        MOONPHASE phase;
        BOOL fSouth;
        bool leftLit, rightLit;
    } rows[] = {
        {"Full", {180, 1.0}, FALSE, true, true},
        {"FirstQuarterRightHalf", {90, 0.5}, FALSE, false, true},
        {"LastQuarterLeftHalf", {270, 0.5}, FALSE, true, false},
        {"FirstQuarterSouthLeftHalf", {90, 0.5}, TRUE, true, false},
        {"WaxingCrescentRightEdge", {40, 0.12}, FALSE, false, false},
        {"NewOnlyTheOutline", {0, 0.0}, FALSE, false, false},
    };
    const LONG shade = 0xFFFFFF & 0xCCCCCC;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        LONG after = 0;
        paint = [&](HPS hps) {
            GpiSetColor(hps, 0xFFFFFF);
            const POINTL ptl = {x, y};
            GpiMove(hps, &ptl);
            DrawMoonShape(hps, kSize, GLYPH_SHADE_SMALL, r.phase, r.fSouth);
            after = GpiQueryColor(hps);
        };
        const QByteArray file = QDir(dir.path()).filePath("moon.png").toLocal8Bit();
        ASSERT_TRUE(WinSaveWindowImage(hwnd, file.constData()));
        const QImage img = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(after, 0xFFFFFF) << "the current colour is restored";
        LONG left = 0, right = 0, ink = 0;
        for (LONG py = cy - 12; py < cy - 1; ++py)
            for (LONG px = cx - 13; px <= cx + 13; ++px) {
                if (px == cx) continue;
                const LONG seen = Pixel(img, px, py);
                if (seen != kBackground) ++ink;
                if (seen == shade) ++(px < cx ? left : right);
            }
        constexpr LONG kLitQuarter = 100;  // of the about 140 pixels in a quarter of the disc there
        EXPECT_EQ(left >= kLitQuarter, r.leftLit) << "left " << left;
        EXPECT_EQ(right >= kLitQuarter, r.rightLit) << "right " << right;
        if (!r.leftLit) {
            EXPECT_LT(left, 5) << "the dark side dark";
        }
        EXPECT_GT(ink, 20) << "the outline shows";
        if (std::string(r.name) == "WaxingCrescentRightEdge") {
            EXPECT_GT(right, 10) << "a sliver at the right limb";
        }
        // Nothing leaves the mark's box.
        for (LONG py = 0; py < kCanvas; ++py)
            for (LONG px = 0; px < kCanvas; ++px) {
                const bool inside = px >= x && px < x + kSize && py <= y && py > y - kSize;
                if (!inside) {
                    ASSERT_EQ(Pixel(img, px, py), kBackground) << px << "," << py;
                }
            }
    }
}

// The sun-time marks drawn as shapes keep the bitmaps' horizon row at every
// size: the sunrise all above it, the sunset's sun below it.
TEST_F(GlyphsTest, SunTimeShapesStandOnTheirHorizonAtEverySize)
{
    const struct {
        const char* name;
        void (*draw)(HPS, LONG);
        int horizonSixteenths;
        bool sunAbove;
    } marks[] = {
        {"Sunrise", DrawSunriseShape, 9, true},
        {"Sunset", DrawSunsetShape, 5, false},
    };
    for (const auto& m : marks) {
        for (LONG size : {12L, 16L, 23L, 40L}) {
            SCOPED_TRACE(std::string(m.name) + " " + std::to_string(size));
            const LONG x = 4, y = 44;
            paint = [&](HPS hps) {
                GpiSetColor(hps, 0xFFFFFF);
                const POINTL ptl = {x, y};
                GpiMove(hps, &ptl);
                m.draw(hps, size);
            };
            const QByteArray file = QDir(dir.path()).filePath("mark.png").toLocal8Bit();
            ASSERT_TRUE(WinSaveWindowImage(hwnd, file.constData()));
            const QImage img = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
            const LONG yHorizon = y - LONG(std::lround(m.horizonSixteenths * size / 16.0));
            LONG run = 0;
            for (LONG px = 0; px < kCanvas; ++px) run += Pixel(img, px, yHorizon) == 0xFFFFFF;
            EXPECT_GE(run, size * 12 / 16) << "the horizon line, nearly the mark's width";
            LONG above = 0, below = 0;
            for (LONG py = 0; py < kCanvas; ++py)
                for (LONG px = 0; px < kCanvas; ++px)
                    if (Pixel(img, px, py) != kBackground && std::abs(py - yHorizon) > 1)
                        ++(py > yHorizon ? above : below);
            EXPECT_EQ(above > 0, m.sunAbove);
            EXPECT_EQ(below > 0, !m.sunAbove);
            const auto inside = [&](LONG px, LONG py) {
                return px >= x && px <= x + size * 13 / 16 && py <= y && py > y - size;
            };
            for (LONG py = 0; py < kCanvas; ++py)
                for (LONG px = 0; px < kCanvas; ++px)
                    if (!inside(px, py)) {
                        ASSERT_EQ(Pixel(img, px, py), kBackground) << "outside the mark " << px << "," << py;
                    }
        }
    }
}
