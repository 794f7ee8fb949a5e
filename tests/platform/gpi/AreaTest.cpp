// Arcs and areas: filled shapes of the size asked for, in the current
// colour, smooth at their edges; and the query a painter asks before drawing
// what the clip region may leave out.
#include "GpiFixture.h"

#include <cmath>

namespace {

class GpiAreas : public GpiTest {
protected:
    // Black pixels, and the pixels that are neither black nor white (an
    // antialiased edge).
    static void Count(const QImage& img, int* pBlack, int* pGrey)
    {
        *pBlack = *pGrey = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y) & 0xFFFFFF;
                if (c == 0) ++*pBlack;
                else if (c != GPI_WHITE) ++*pGrey;
            }
    }
};

// fxMultiplier radius r, in 1/65536.
FIXED Radius(double r) { return FIXED(std::lround(r * 65536.0)); }

TEST_F(GpiAreas, FullArcFillsADiscAroundTheCurrentPositionAndLeavesItThere)
{
    const struct {
        const char* name;
        double radius;
        ARCPARAMS arc;
    } rows[] = {
        {"UnitCircleTimesTen", 10.0, {1, 1, 0, 0}},
        {"FractionalRadius", 7.5, {1, 1, 0, 0}},
        {"ParamsCarryTheSize", 12.0 / 256, {256, 256, 0, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        POINTL after = {};
        const QImage img = Draw([&](HPS hps) {
            ASSERT_TRUE(GpiSetArcParams(hps, &r.arc));
            const POINTL c = {100, 30};
            GpiMove(hps, &c);
            EXPECT_EQ(GpiFullArc(hps, DRO_FILL, Radius(r.radius)), GPI_OK);
            GpiQueryCurrentPosition(hps, &after);
        });
        const double radius = r.radius * r.arc.lP;
        int black = 0, grey = 0;
        Count(img, &black, &grey);
        const double area = 3.14159265358979 * radius * radius;
        EXPECT_NEAR(black + grey / 2.0, area, radius * 4) << "the disc's area";
        EXPECT_GT(grey, 0) << "an antialiased rim";
        const auto box = InkBox(img);
        ASSERT_TRUE(box);
        EXPECT_NEAR((box->xLeft + box->xRight) / 2.0, 100.5, 0.6) << "centred on the pixel";
        EXPECT_NEAR(box->xRight - box->xLeft, 2 * radius, 1.1);
        EXPECT_EQ(after.x, 100);
        EXPECT_EQ(after.y, 30);
    }
}

TEST_F(GpiAreas, AnAreaFillsWhatItsArcsAndLinesEncloseAndDrawsNothingBefore)
{
    const QImage img = Draw([&](HPS hps) {
        const POINTL c = {100, 30};
        const ARCPARAMS arc = {1, 1, 0, 0};
        GpiSetArcParams(hps, &arc);
        ASSERT_TRUE(GpiBeginArea(hps, BA_NOBOUNDARY | BA_ALTERNATE));
        GpiMove(hps, &c);
        // The upper half of a disc of radius 20: out to the right, over the
        // top to the left, back along the diameter.
        EXPECT_EQ(GpiPartialArc(hps, &c, Radius(20), 0, MAKEFIXED(180, 0)), GPI_OK);
        const POINTL back = c;
        GpiLine(hps, &back);
        EXPECT_FALSE(GpiBeginArea(hps, 0)) << "areas do not nest";
        EXPECT_EQ(GpiEndArea(hps), GPI_OK);
        EXPECT_EQ(GpiEndArea(hps), GPI_ERROR) << "no area open";
    });
    const auto box = InkBox(img);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->yBottom, 30, 1) << "nothing below the diameter";
    EXPECT_NEAR(box->yTop, 51, 1);
    EXPECT_NEAR(box->xLeft, 80, 1);
    EXPECT_NEAR(box->xRight, 121, 1);
    int black = 0, grey = 0;
    Count(img, &black, &grey);
    EXPECT_NEAR(black + grey / 2.0, 3.14159265358979 * 400 / 2, 60);
}

TEST_F(GpiAreas, RectVisibleAnswersForTheClipRegion)
{
    const struct {
        const char* name;
        RECTL rcl;
        LONG expected;
    } rows[] = {
        {"Inside", {10, 10, 30, 30}, RVIS_VISIBLE},
        {"Across", {30, 10, 60, 30}, RVIS_PARTIAL},
        {"Outside", {60, 10, 90, 30}, RVIS_INVISIBLE},
        {"Empty", {10, 10, 10, 30}, RVIS_INVISIBLE},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        LONG seen = RVIS_ERROR;
        Draw([&](HPS hps) {
            const RECTL left = {0, 0, 50, 60};
            GpiIntersectClipRectangle(hps, &left);
            seen = GpiRectVisible(hps, &r.rcl);
        });
        EXPECT_EQ(seen, r.expected);
    }
}

}  // namespace
