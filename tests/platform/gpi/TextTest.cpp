// GPI text: where GpiCharStringPosAt puts the letters for each alignment,
// clipping, the current position afterwards, UCS-2 against 8-bit text, and
// the colour. A bitmap face of full boxes gives exact pixels; an outline face
// shows the antialiased path.
#include "GpiFixture.h"

#include <QFontDatabase>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "tests/support/ScopedEnv.h"

namespace {

// Every glyph of the test face at 16 pixels: 8 wide, 12 rows above the
// baseline row and 4 below.
constexpr LONG BOX_PX = 16, GLYPH_CX = 8, ASCENT = 12, DESCENT = 4;

class GpiText : public GpiTest {
protected:
    void SetUp() override
    {
        GpiTest::SetUp();
        ASSERT_NE(QFontDatabase::addApplicationFontFromData(BitmapFont(BOX_PX)), -1);
    }

    static void UseBoxes(HPS hps) { UseFont(hps, 1, "Horaveld Test Bitmap", BOX_PX, 0); }
};

TEST_F(GpiText, AlignmentPlacesTheCharacterCellAroundThePoint)
{
    const LONG x = 50, y = 30, w = 2 * GLYPH_CX;
    struct Row {
        const char* name;
        LONG horiz, vert;
        RECTL ink;
    } rows[] = {
        {"left, base: the baseline row is the letters' lowest", TA_LEFT, TA_BASE, {x, y - DESCENT, x + w, y + ASCENT}},
        {"normal is left and base", TA_NORMAL_HORIZ, TA_NORMAL_VERT, {x, y - DESCENT, x + w, y + ASCENT}},
        {"centre", TA_CENTER, TA_BASE, {x - w / 2, y - DESCENT, x + w / 2, y + ASCENT}},
        {"right", TA_RIGHT, TA_BASE, {x - w, y - DESCENT, x, y + ASCENT}},
        {"top", TA_LEFT, TA_TOP, {x, y + 1 - BOX_PX, x + w, y + 1}},
        {"bottom", TA_LEFT, TA_BOTTOM, {x, y, x + w, y + BOX_PX}},
        {"half", TA_LEFT, TA_HALF, {x, y - BOX_PX / 2, x + w, y + BOX_PX / 2}},
        {"centre and half", TA_CENTER, TA_HALF, {x - w / 2, y - BOX_PX / 2, x + w / 2, y + BOX_PX / 2}},
    };
    for (const Row& r : rows) {
        QImage img = Draw([&r, x, y](HPS hps) {
            UseBoxes(hps);
            ASSERT_TRUE(GpiSetTextAlignment(hps, r.horiz, r.vert));
            EXPECT_EQ(Text(hps, x, y, "AB"), GPI_OK);
        });
        auto ink = InkBox(img);
        ASSERT_TRUE(ink) << r.name;
        EXPECT_EQ(*ink, r.ink) << r.name;
    }
}

TEST_F(GpiText, AlignmentsOutOfRangeAreRefused)
{
    struct Row {
        const char* name;
        LONG horiz, vert;
    } rows[] = {
        {"horizontal below", 0, TA_BASE},        {"horizontal above", TA_STANDARD_HORIZ + 1, TA_BASE},
        {"vertical as horizontal", TA_LEFT, TA_RIGHT}, {"vertical above", TA_LEFT, TA_STANDARD_VERT + 1},
    };
    HPS hps = WinGetPS(hwnd);
    for (const Row& r : rows) EXPECT_FALSE(GpiSetTextAlignment(hps, r.horiz, r.vert)) << r.name;
    WinReleasePS(hps);
}

TEST_F(GpiText, ClippingKeepsTheTextInsideTheRectangle)
{
    const std::string text(12, 'A');  // 96 pixels from x = 10, rows 16 … 31
    struct Row {
        const char* name;
        RECTL clip;
        RECTL ink;
    } rows[] = {
        {"right and top edges are exclusive", {30, 18, 70, 30}, {30, 18, 70, 30}},
        {"a rectangle larger than the text", {0, 0, 200, 60}, {10, 16, 106, 32}},
        {"only the descender rows", {0, 0, 200, 20}, {10, 16, 106, 20}},
        {"cut at the left", {50, 0, 200, 60}, {50, 16, 106, 32}},
    };
    for (const Row& r : rows) {
        QImage img = Draw([&](HPS hps) {
            UseBoxes(hps);
            Text(hps, 10, 20, text, &r.clip);
        });
        auto ink = InkBox(img);
        ASSERT_TRUE(ink) << r.name;
        EXPECT_EQ(*ink, r.ink) << r.name;
    }

    QImage nothing = Draw([&](HPS hps) {
        UseBoxes(hps);
        const RECTL empty = {40, 18, 40, 30};
        Text(hps, 10, 20, text, &empty);
        POINTL pos;
        GpiQueryCurrentPosition(hps, &pos);
        EXPECT_EQ(pos.x, 10 + 12 * GLYPH_CX) << "an empty rectangle still moves the position";
    });
    EXPECT_FALSE(InkBox(nothing)) << "an empty rectangle shows nothing";

    QImage unclipped = Draw([&](HPS hps) {
        UseBoxes(hps);
        const RECTL clip = {30, 18, 70, 30};
        POINTL at = {10, 20};
        GpiCharStringPosAt(hps, &at, &clip, 0, LONG(text.size()), text.data(), nullptr);
    });
    EXPECT_EQ(InkBox(unclipped).value_or(RECTL{}), (RECTL{10, 16, 106, 32}))
        << "without CHS_CLIP the rectangle is ignored";

    QImage outline = Draw([](HPS hps) {
        UseFont(hps, 2, "WarpSans", 30);
        const RECTL clip = {20, 10, 60, 30};
        Text(hps, 5, 15, "MMMMMMMMMM", &clip);
    });
    auto ink = InkBox(outline);
    ASSERT_TRUE(ink);
    EXPECT_GE(ink->xLeft, 20);
    EXPECT_GE(ink->yBottom, 10);
    EXPECT_LE(ink->xRight, 60);
    EXPECT_LE(ink->yTop, 30);
    EXPECT_EQ(ink->xRight, 60) << "the letters reach the edge";
    EXPECT_EQ(ink->yTop, 30);
}

TEST_F(GpiText, TheCurrentPositionMovesOnByTheAdvance)
{
    struct Row {
        const char* name;
        LONG horiz, vert;
        ULONG options;
        POINTL after;
    } rows[] = {
        {"left", TA_LEFT, TA_BASE, CHS_CLIP, {50 + 3 * GLYPH_CX, 30}},
        {"centred text moves on from the point too", TA_CENTER, TA_HALF, CHS_CLIP, {50 + 3 * GLYPH_CX, 30}},
        {"CHS_LEAVEPOS keeps it", TA_LEFT, TA_BASE, CHS_CLIP | CHS_LEAVEPOS, {7, 8}},
    };
    for (const Row& r : rows) {
        Draw([&r](HPS hps) {
            UseBoxes(hps);
            GpiSetTextAlignment(hps, r.horiz, r.vert);
            POINTL start = {7, 8};
            GpiMove(hps, &start);
            POINTL at = {50, 30};
            const RECTL clip = {0, 0, 200, 60};
            GpiCharStringPosAt(hps, &at, &clip, r.options, 3, "ABC", nullptr);
            POINTL pos;
            ASSERT_TRUE(GpiQueryCurrentPosition(hps, &pos));
            EXPECT_EQ(pos.x, r.after.x) << r.name;
            EXPECT_EQ(pos.y, r.after.y) << r.name;
        });
    }

    // Texts drawn one after another at the current position join up as one.
    QImage whole = Draw([](HPS hps) {
        UseFont(hps, 1, "WarpSans", 20);
        Text(hps, 10, 20, "12:34");
    });
    QImage pieces = Draw([](HPS hps) {
        UseFont(hps, 1, "WarpSans", 20);
        Text(hps, 10, 20, "12");
        POINTL pos;
        GpiQueryCurrentPosition(hps, &pos);
        EXPECT_GT(pos.x, 10 + 20);
        Text(hps, pos.x, pos.y, ":");
        GpiQueryCurrentPosition(hps, &pos);
        Text(hps, pos.x, pos.y, "34");
    });
    auto a = InkBox(whole), b = InkBox(pieces);
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(b->xRight, a->xRight, 1);
    EXPECT_EQ(b->xLeft, a->xLeft);
}

// With CHS_VECTOR each character stands where the increments before it put
// it; a zero increment draws a character with the ones after it, as one string.
TEST_F(GpiText, IncrementsPlaceEachCharacter)
{
    const LONG x = 50, y = 30;
    struct Row {
        const char* name;
        USHORT codePage;
        LONG adx[3];
        LONG inkFrom[3];  // the left column of each letter's box
        LONG after;       // the current position's x
    } rows[] = {
        {"wider than the letters", 0, {12, 20, 10}, {x, x + 12, x + 32}, x + 42},
        {"narrower: they overlap", 0, {4, 4, 8}, {x, x + 4, x + 8}, x + 16},
        {"a zero joins the next", 0, {20, 0, 8}, {x, x + 20, x + 28}, x + 28},
        {"UCS-2 takes one per unit", 1200, {12, 20, 10}, {x, x + 12, x + 32}, x + 42},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string text = r.codePage ? Ucs2("ABC") : "ABC";
        const QImage img = Draw([&r, &text, x, y](HPS hps) {
            UseFont(hps, 1, "Horaveld Test Bitmap", BOX_PX, r.codePage);
            const POINTL at = {x, y};
            const RECTL clip = {0, 0, 400, 100};
            EXPECT_EQ(GpiCharStringPosAt(hps, &at, &clip, CHS_CLIP | CHS_VECTOR, LONG(text.size()), text.data(),
                                         r.adx),
                      GPI_OK);
            POINTL pos;
            ASSERT_TRUE(GpiQueryCurrentPosition(hps, &pos));
            EXPECT_EQ(pos.x, r.after);
        });
        // One row through the letters' boxes, column by column.
        const int row = img.height() - 1 - (y + 2);
        for (LONG col = x - 4; col < x + 60; ++col) {
            const bool expected = std::any_of(std::begin(r.inkFrom), std::end(r.inkFrom),
                                              [col](LONG from) { return col >= from && col < from + GLYPH_CX; });
            EXPECT_EQ((img.pixel(col, row) & 0xFFFFFF) != GPI_WHITE, expected) << "column " << col;
        }
    }
}

// A paint of part of the window draws only the texts whose cells reach into
// it; a text it skips still moves the current position on.
TEST_F(GpiText, APartialPaintSkipsTextsOutsideItButNotTheirAdvance)
{
    // The bottom 20 rows (PM 0 ... 19) are painted.
    const QRect bottomRows(0, cy - 20, cx, 20);
    POINTL afterSkipped = {};
    painter = [&](HPS hps) {
        UseBoxes(hps);
        Text(hps, 10, 30, "AB");  // rows 26 ... 41: above the painted rows
        GpiQueryCurrentPosition(hps, &afterSkipped);
        Text(hps, 100, 23, "CD");  // rows 19 ... 34: its lowest row is painted
    };
    const QImage img = pmwin::widgetOf(hwnd)->grab(bottomRows).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(afterSkipped.x, 10 + 2 * GLYPH_CX);
    EXPECT_EQ(afterSkipped.y, 30);
    // Image row 0 is PM row 19.
    EXPECT_NE(img.pixel(100 + 1, 0) & 0xFFFFFF, GPI_WHITE) << "the text reaching into the painted rows shows";
    EXPECT_EQ(img.pixel(100 + 1, 1) & 0xFFFFFF, GPI_WHITE);
}

TEST_F(GpiText, TheTextBoxEndsWhereTheNextTextWouldStart)
{
    Draw([](HPS hps) {
        UseFont(hps, 1, "WarpSans", 20);
        POINTL box[TXTBOX_COUNT];
        ASSERT_TRUE(GpiQueryTextBox(hps, 5, "12:34", TXTBOX_COUNT, box));
        POINTL at = {10, 20};
        const RECTL clip = {0, 0, 200, 60};
        GpiCharStringPosAt(hps, &at, &clip, CHS_CLIP, 5, "12:34", nullptr);
        POINTL pos;
        GpiQueryCurrentPosition(hps, &pos);
        EXPECT_EQ(box[TXTBOX_CONCAT].x, pos.x - at.x);
        EXPECT_EQ(box[TXTBOX_CONCAT].y, 0);
        EXPECT_GT(box[TXTBOX_TOPLEFT].y, 0) << "the box stands above the baseline";
        EXPECT_LT(box[TXTBOX_BOTTOMRIGHT].y, 0) << "and reaches below it";
        POINTL wider[TXTBOX_COUNT];
        GpiQueryTextBox(hps, 8, "12:34:56", TXTBOX_COUNT, wider);
        EXPECT_GT(wider[TXTBOX_CONCAT].x, box[TXTBOX_CONCAT].x);
        EXPECT_FALSE(GpiQueryTextBox(hps, -1, "x", TXTBOX_COUNT, box));
    });
}

TEST_F(GpiText, UcsAndEightBitTextsDrawTheSamePixels)
{
    // The display code page is UTF-8 here, as on any desktop.
    ScopedEnv lcAll("LC_ALL", "C.UTF-8");
    struct Row {
        const char* name;
        std::string ucs2;
        std::string eightBit;
    } rows[] = {
        {"ASCII", Ucs2("Noon 12:00"), "Noon 12:00"},
        {"beyond ASCII", std::string("Z\0\xFC\0r\0i\0c\0h\0", 12), "Z\xC3\xBCrich"},
    };
    for (const Row& r : rows) {
        QImage ucs = Draw([&r](HPS hps) {
            UseFont(hps, 1, "WarpSans", 24, 1200);
            Text(hps, 5, 20, r.ucs2);
        });
        QImage bytes = Draw([&r](HPS hps) {
            UseFont(hps, 1, "WarpSans", 24, 0);
            Text(hps, 5, 20, r.eightBit);
        });
        ASSERT_TRUE(InkBox(ucs)) << r.name;
        EXPECT_TRUE(ucs == bytes) << r.name;
    }

    QImage latin1 = Draw([](HPS hps) {
        UseFont(hps, 1, "WarpSans", 24, 1200);
        Text(hps, 5, 20, std::string("Z\0\xC3\0\xBC\0r\0i\0c\0h\0", 14));
    });
    QImage utf8 = Draw([](HPS hps) {
        UseFont(hps, 1, "WarpSans", 24, 0);
        Text(hps, 5, 20, "Z\xC3\xBCrich");
    });
    EXPECT_FALSE(latin1 == utf8) << "the 8-bit bytes are read in the display code page, not as Latin-1";
}

TEST_F(GpiText, TextIsAntialiasedInTheCurrentColour)
{
    struct Row {
        const char* name;
        bool rgb;
        LONG color;
        QRgb full;
    } rows[] = {
        {"RGB value", true, 0xFF0000, 0xFF0000},
        {"colour index", false, CLR_BLUE, 0x0000FF},
    };
    for (const Row& r : rows) {
        QImage img = Draw([&r](HPS hps) {
            if (r.rgb) GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
            ASSERT_TRUE(GpiSetColor(hps, r.color));
            UseFont(hps, 1, "WarpSans", 30);
            Text(hps, 5, 20, "Horaveld 0123");
        });
        int full = 0, between = 0, foreign = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y) & 0xFFFFFF;
                if (p == GPI_WHITE) continue;
                if (p == r.full) ++full;
                // A blend of white and the colour keeps the colour's full channel.
                const QColor c(p);
                const bool blend =
                    r.rgb ? (c.red() == 255 && c.green() == c.blue()) : (c.blue() == 255 && c.red() == c.green());
                if (!blend)
                    ++foreign;
                else if (p != r.full)
                    ++between;
            }
        EXPECT_GT(full, 0) << r.name;
        EXPECT_GT(between, 0) << r.name << ": edges are antialiased";
        EXPECT_EQ(foreign, 0) << r.name;
    }
}

TEST_F(GpiText, OutlineLettersStandOnTheBaselineAndScaleWithTheBox)
{
    for (LONG box : {20, 40}) {
        QImage img = Draw([box](HPS hps) {
            UseFont(hps, 1, "WarpSans", box);
            Text(hps, 10, 10, "HH");
        });
        auto ink = InkBox(img);
        ASSERT_TRUE(ink) << box;
        EXPECT_NEAR(ink->yBottom, 10, 1) << box;
        const LONG capHeight = ink->yTop - ink->yBottom;
        EXPECT_GE(capHeight, box * 6 / 10) << box;
        EXPECT_LE(capHeight, box * 8 / 10) << box;
        EXPECT_NEAR(ink->xLeft, 10, 3) << box;
    }
}

TEST_F(GpiText, BadArgumentsDrawNothing)
{
    HPS hps = WinGetPS(hwnd);
    POINTL at = {5, 5};
    const RECTL clip = {0, 0, 200, 60};
    struct Row {
        const char* name;
        HPS hps;
        const POINTL* at;
        const RECTL* clip;
        ULONG options;
        LONG count;
        const char* text;
    } rows[] = {
        {"no presentation space", 0x7777, &at, &clip, CHS_CLIP, 2, "ab"},
        {"no start", hps, nullptr, &clip, CHS_CLIP, 2, "ab"},
        {"clip without a rectangle", hps, &at, nullptr, CHS_CLIP, 2, "ab"},
        {"negative count", hps, &at, &clip, CHS_CLIP, -1, "ab"},
        {"no text", hps, &at, &clip, CHS_CLIP, 2, nullptr},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GpiCharStringPosAt(r.hps, r.at, r.clip, r.options, r.count, r.text, nullptr), GPI_ERROR) << r.name;
    EXPECT_EQ(GpiCharStringPosAt(hps, &at, nullptr, 0, 0, nullptr, nullptr), GPI_OK) << "no text at all is fine";
    WinReleasePS(hps);
}

}  // namespace
