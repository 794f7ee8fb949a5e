#include "panel/LargePainter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "panel/PaintHelpers.h"
#include "tests/panel/PainterFixture.h"

namespace {

using namespace paintertest;

TEST(LargeLayout, MeasuresFollowFromHeightAndMetrics)
{
    const struct {
        const char* name;
        RECTL rcl;
        FONTMETRICS fm;
        LONG q, size1, size2, midh, base, margin;
        RECTL desc, time, alt;
    } rows[] = {
        {"HundredPixelPanel",
         {0, 0, 200, 100},
         Metrics(19, 4, 19),
         25,
         19,
         33,
         48,
         5,
         9,
         {0, 75, 200, 100},
         {9, 26, 191, 74},
         {0, 0, 200, 25}},
        {"BaseFromEmHeightMarginAtLeastSix",
         {0, 0, 200, 100},
         Metrics(6, 2, 8),
         25,
         19,
         33,
         48,
         9,
         6,
         {0, 75, 200, 100},
         {6, 26, 194, 74},
         {0, 0, 200, 25}},
        {"DivisionsTruncate",
         {0, 0, 150, 59},
         Metrics(10, 3, 13),
         14,
         10,
         19,
         29,
         4,
         6,
         {0, 45, 150, 59},
         {6, 15, 144, 44},
         {0, 0, 150, 14}},
        {"RectangleNotAtTheOrigin",
         {10, 20, 110, 120},
         Metrics(19, 4, 20),
         25,
         19,
         33,
         48,
         5,
         10,
         {10, 95, 110, 120},
         {20, 46, 100, 94},
         {10, 20, 110, 45}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        LARGELAYOUT lay = SizeLargePanel(&r.rcl);
        PlaceLargePanel(&r.rcl, &r.fm, &lay);
        EXPECT_EQ(lay.q, r.q);
        EXPECT_EQ(lay.size1, r.size1);
        EXPECT_EQ(lay.size2, r.size2);
        EXPECT_EQ(lay.midh, r.midh);
        EXPECT_EQ(lay.base, r.base);
        EXPECT_EQ(lay.margin, r.margin);
        EXPECT_TRUE(SameRect(lay.rclDesc, r.desc)) << Show(lay.rclDesc);
        EXPECT_TRUE(SameRect(lay.rclTime, r.time)) << Show(lay.rclTime);
        EXPECT_TRUE(SameRect(lay.rclAlt, r.alt)) << Show(lay.rclAlt);
    }
}

class LargePainter : public PainterTest {};

TEST_F(LargePainter, PaintStoresTheThreeBands)
{
    HWND h = Panel(200, 100);
    Picture(h);
    const WTDPANELINST* p = Inst(h);
    EXPECT_TRUE(SameRect(p->rclDesc, {0, 75, 200, 100})) << Show(p->rclDesc);
    EXPECT_TRUE(SameRect(p->rclAlt, {0, 0, 200, 25})) << Show(p->rclAlt);
    const LONG margin = std::max(FallbackMetrics(h, 19).lEmInc / 2, LONG(6));
    EXPECT_TRUE(SameRect(p->rclTime, {margin, 26, 200 - margin, 74})) << Show(p->rclTime);
}

TEST_F(LargePainter, TextsStandWhereTheBandsPutThem)
{
    HWND h = Panel(300, 100);
    WTDPANELINST* p = Inst(h);
    SetText(p->uniDesc, p->szDesc, "Hull");
    SetText(p->uniTime, p->szTime, "10:11");
    SetText(p->uniDate, p->szDate, "1111");
    const Pixels px = Picture(h);
    const FONTMETRICS fm = FallbackMetrics(h, 19);
    const LONG margin = std::max(fm.lEmInc / 2, LONG(6));
    const LONG base = std::max(25 / 2 - fm.lEmHeight / 2, fm.lMaxDescender + 1);

    // Letters without descenders stand on the baseline and start at the margin.
    const RECTL desc = px.InkBox({0, 76, 300, 100});
    EXPECT_NEAR(desc.xLeft, margin, 2);
    EXPECT_EQ(desc.yBottom, 75 + base);
    const RECTL date = px.InkBox({0, 0, 300, 25});
    EXPECT_NEAR(date.xLeft, margin, 2);
    EXPECT_EQ(date.yBottom, base);

    // The time is centred in its area, vertically on half its character box.
    const RECTL time = px.InkBox({0, 26, 300, 74});
    ASSERT_LT(time.xLeft, time.xRight);
    EXPECT_NEAR((time.xLeft + time.xRight) / 2, 150, 2);
    EXPECT_NEAR((time.yBottom + time.yTop) / 2, 26 + 48 / 2, 4);
    EXPECT_GT(time.yTop - time.yBottom, 19) << "drawn at a third of the height, larger than the other texts";
}

TEST_F(LargePainter, SeparatorUnderTheDescription)
{
    const struct {
        const char* name;
        bool own;
        bool inherited;
        LONG expected;
    } rows[] = {
        {"OwnSeparatorColour", true, false, kSeparator},
        {"NoneFallsBackToTheBorder", false, false, kBorder},
        {"InheritedDoesNotCount", false, true, kBorder},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HWND h = Panel(200, 100);
        if (r.own) SetColour(h, PP_SEPARATORCOLOR, kSeparator);
        if (r.inherited) SetColour(owner, PP_SEPARATORCOLOR, kSeparator);
        const Pixels px = Picture(h);
        for (LONG x = 0; x < 200; ++x) ASSERT_EQ(px.At(x, 75), r.expected) << "x " << x;
        EXPECT_FALSE(px.Ink({0, 76, 200, 100})) << "nothing else above";
        EXPECT_FALSE(px.Ink({0, 0, 200, 75})) << "nothing else below";
        WinRemovePresParam(owner, PP_SEPARATORCOLOR);
        WinDestroyWindow(h);
    }
}

TEST_F(LargePainter, DayOrNightSymbolBesideTheTime)
{
    enum Shown { kNothing, kSun, kMoon, kPointer };
    const struct {
        const char* name;
        bool coords;
        double sunrise, now, sunset;
        bool dayPointer;
        Shown shown;
    } rows[] = {
        {"WithoutCoordinatesNone", false, 100, 200, 300, false, kNothing},
        {"DaySun", true, 100, 200, 300, false, kSun},
        {"NoSunTimesYetMoon", true, 0, 200, 0, false, kMoon},
        {"AtSunriseStillNight", true, 200, 200, 300, false, kMoon},
        {"AtSunsetNight", true, 100, 300, 300, false, kMoon},
        {"DayPointerInsteadOfTheSun", true, 100, 200, 300, true, kPointer},
        {"DayPointerLeavesTheNightToTheMoon", true, 100, 400, 300, true, kMoon},
    };
    const HPOINTER hptr = RedPointer();
    ASSERT_TRUE(hptr);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HWND h = Panel(200, 100, r.coords ? WTDF_COORDS : 0);
        WTDPANELINST* p = Inst(h);
        p->dSunrise = r.sunrise;
        p->dLastTime = r.now;
        p->dSunset = r.sunset;
        if (r.dayPointer) p->hptrDay = hptr;
        const Pixels px = Picture(h);
        // A pointer's left at R - 40 and its bottom at B + q + 1 + midh / 2 - 20.
        const LONG shade = kFore & 0x999999;
        const RECTL box = p->rclSymbol;
        switch (r.shown) {
        case kNothing: EXPECT_FALSE(px.Ink({0, 0, 200, 75})); break;
        case kSun:
        case kMoon:
            EXPECT_EQ(MarkIn(px, box), r.shown == kSun ? Mark::kSun : Mark::kMoon);
            if (r.shown == kSun) {
                EXPECT_TRUE(px.Has(box, shade)) << "in the large glyphs' shade";
            }
            EXPECT_EQ(box.xRight, p->rclTime.xRight) << "at the time area's right end";
            EXPECT_GE(box.yBottom, p->rclTime.yBottom + 6) << "clear of the date band";
            EXPECT_LE(box.yTop, p->rclTime.yTop - 6) << "clear of the description band";
            EXPECT_LE(px.InkBox({0, p->rclTime.yBottom, 200, p->rclTime.yTop}).xRight, box.xRight)
                << "nothing drawn beside it";
            break;
        case kPointer:
            EXPECT_EQ(px.At(160, 30), kPointerRed);
            EXPECT_EQ(px.At(191, 61), kPointerRed);
            EXPECT_EQ(px.At(159, 30), kBack);
            EXPECT_EQ(px.At(160, 29), kBack);
            break;
        }
        WinDestroyWindow(h);
    }
    WinDestroyPointer(hptr);
    WinBindModuleResources(0x99, nullptr);
}

bool IsEmpty(const RECTL& r)
{
    return r.xRight <= r.xLeft || r.yTop <= r.yBottom;
}

TEST_F(LargePainter, DateBandShowsTheDateOrTheSunTimes)
{
    const struct {
        const char* name;
        const char* date;
        bool sunTimes;
        bool ink;
        bool glyphs;
    } rows[] = {
        {"Date", "2024-07-01", false, true, false},
        {"SunTimesWithGlyphs", "2024-07-01", true, true, true},
        {"EmptyDateLeavesTheBandEmptyEvenWithSunTimes", "", true, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HWND h = Panel(300, 100);
        WTDPANELINST* p = Inst(h);
        SetText(p->uniDate, p->szDate, r.date);
        SetText(p->uniSunrise, p->szSunrise, "05:12");
        SetText(p->uniSunset, p->szSunset, "21:34");
        if (r.sunTimes) p->flState |= WTDS_SUNTIMES;
        const Pixels px = Picture(h);
        const RECTL band = {0, 0, 300, 25};
        EXPECT_EQ(px.Ink(band), r.ink);
        EXPECT_FALSE(px.Ink({0, 25, 300, 75})) << "the band's texts stay in the band";
        const FONTMETRICS fm = FallbackMetrics(h, 19);
        const LONG margin = std::max(fm.lEmInc / 2, LONG(6));
        const LONG base = std::max(25 / 2 - fm.lEmHeight / 2, fm.lMaxDescender + 1);
        const RECTL rise = p->rclSunMarks[0], set = p->rclSunMarks[1];
        if (!r.glyphs) {
            EXPECT_TRUE(IsEmpty(rise) && IsEmpty(set)) << "no sun-time marks";
            EXPECT_FALSE(r.sunTimes && px.Ink(band)) << "nothing drawn without a date";
            WinDestroyWindow(h);
            continue;
        }
        ASSERT_FALSE(IsEmpty(rise));
        ASSERT_FALSE(IsEmpty(set));
        EXPECT_EQ(rise.xLeft, margin) << "the sunrise mark at the margin";
        const LONG yHorizon = base + fm.lXHeight / 2 - 1;
        EXPECT_EQ(px.At(rise.xLeft + 1, yHorizon), kFore) << "its horizon half the x-height up, in the colour";
        EXPECT_FALSE(px.Ink({rise.xLeft, rise.yBottom, rise.xRight, yHorizon - 1}))
            << "the sunrise all above the horizon";
        EXPECT_TRUE(px.Ink({set.xLeft, set.yBottom, set.xRight, yHorizon - 1})) << "the sunset's rays below it";
        EXPECT_FALSE(px.Ink({rise.xRight, 0, rise.xRight + 4, 25})) << "a gap before the sunrise text";
        EXPECT_TRUE(px.Ink({rise.xRight, 0, rise.xRight + 40, 25})) << "the sunrise text after it";
        EXPECT_EQ(set.yTop, rise.yTop) << "the sunset mark on the same line";
        EXPECT_FALSE(px.Ink({set.xLeft - 3 * margin, 0, set.xLeft, 25})) << "three margins after the sunrise text";
        EXPECT_TRUE(px.Ink(set));
        EXPECT_TRUE(px.Ink({set.xRight, 0, set.xRight + 40, 25})) << "the sunset text";
        for (const RECTL& m : {rise, set}) EXPECT_TRUE(Inside(m, band)) << "the marks in the band";
        WinDestroyWindow(h);
    }
}

TEST_F(LargePainter, TextsAreCutAtTheirAreasEdges)
{
    HWND h = Panel(200, 100);
    WTDPANELINST* p = Inst(h);
    SetText(p->uniTime, p->szTime, "0:00");
    const RECTL& t = p->rclTime;
    const RECTL shortTime = Picture(h).InkBox(t);
    SetText(p->uniTime, p->szTime, "00:00:00 00:00:00 00:00:00");
    Pixels px = Picture(h);
    const RECTL longTime = px.InkBox(t);
    // Too wide for its area, the time is drawn smaller but whole.
    EXPECT_GT(longTime.xRight - longTime.xLeft, (t.xRight - t.xLeft) * 8 / 10) << "it still fills its width";
    EXPECT_LT(longTime.yTop - longTime.yBottom, shortTime.yTop - shortTime.yBottom) << "in a smaller size";
    EXPECT_FALSE(px.Ink({0, 0, t.xLeft, 75})) << "not into the left margin";
    EXPECT_FALSE(px.Ink({t.xRight, 0, 200, 75})) << "nor into the right one";

    HWND narrow = Panel(160, 100);
    p = Inst(narrow);
    SetText(p->uniDate, p->szDate, "2024-07-01");
    SetText(p->uniSunrise, p->szSunrise, "5:12");
    SetText(p->uniSunset, p->szSunset, "21:34:56 21:34:56");
    p->flState |= WTDS_SUNTIMES;
    px = Picture(narrow);
    EXPECT_TRUE(px.Ink({156, 0, 160, 25})) << "the sunset text reaches the band's right edge";
    EXPECT_FALSE(px.Ink({0, 25, 160, 75})) << "and goes no further";
    EXPECT_FALSE(px.Ink({0, 76, 160, 100}));
}

// Sizes of panels users meet: two default clocks, twelve in three columns of
// a 1270 x 990 window, one clock alone, and panels too narrow for the symbol.
TEST_F(LargePainter, TimeIsWholeAndTheSymbolCoversNoDigit)
{
    enum Symbol { kKept, kGivesWay, kEither };
    const struct {
        const char* name;
        LONG cx, cy;
        Symbol symbol;
    } rows[] = {
        {"TwoDefaultClocks", 250, 87, kKept},
        {"TwelveClocksIn1270x990", 423, 247, kKept},
        {"TwelveClocksIn900x560", 300, 140, kKept},
        {"OneDefaultClock", 250, 175, kKept},
        {"Narrow", 160, 100, kEither},
        {"NarrowTheSymbolShrinks", 90, 100, kEither},
    };
    for (const auto& loc : kLocaleTexts) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(loc.name) + " " + r.name);
            HWND h = Panel(r.cx, r.cy, WTDF_COORDS);
            WTDPANELINST* p = Inst(h);
            SetText(p->uniTime, p->szTime, loc.time);
            p->dSunrise = 100;
            p->dLastTime = 200;
            p->dSunset = 300;
            const Pixels px = Picture(h);
            const RECTL t = p->rclTime;
            const RECTL box = p->rclSymbol;
            const bool glyph = box.xRight > box.xLeft;
            if (glyph) {
                EXPECT_EQ(MarkIn(px, box), Mark::kSun) << "the sun where it was drawn";
                EXPECT_GE(box.xRight - box.xLeft, GLYPH_MIN_SIZE) << "in a size that reads";
                EXPECT_FALSE(px.Ink({box.xRight, t.yBottom, r.cx, t.yTop})) << "the sun stays in its box";
            }
            if (r.symbol != kEither) {
                EXPECT_EQ(glyph, r.symbol == kKept) << "the sun beside the time, or given way";
            }
            const RECTL time = px.InkBox({0, t.yBottom, glyph ? box.xLeft : r.cx, t.yTop});
            ASSERT_LT(time.xLeft, time.xRight) << "the time is drawn";
            EXPECT_GT(time.xLeft, t.xLeft) << "its first character whole";
            EXPECT_LE(time.xRight, glyph ? box.xLeft - 6 : t.xRight - 1)
                << "its last character whole, uncovered and clear of the sun";
            EXPECT_GE(time.yTop - time.yBottom, PANEL_MIN_TEXT_SIZE / 2) << "in a readable size";
            if (glyph) {
                EXPECT_GE(2 * (box.yTop - box.yBottom), time.yTop - time.yBottom)
                    << "the sun sized with the digits, not a dot beside them";
            }
            WinDestroyWindow(h);
        }
    }
}

TEST_F(LargePainter, LowerBandTextsFitTheBand)
{
    const struct {
        const char* name;
        LONG cx, cy;
        bool sunTimes;
        const char16_t* date;  // the locale's own when null
    } rows[] = {
        {"SunTimesDefaultWidth", 250, 175, true, nullptr},
        {"SunTimesTwoDefaultClocks", 250, 87, true, nullptr},
        {"SunTimesNarrow", 180, 100, true, nullptr},
        {"SunTimesTooNarrowForTheSmallestSize", 100, 100, true, nullptr},
        {"SunTimesTwelveClocks", 423, 247, true, nullptr},
        {"DateDefaultWidth", 250, 175, false, nullptr},
        {"LongDateDefaultWidth", 250, 175, false, u"Thursday, December 24, 2026"},
    };
    for (const auto& loc : kLocaleTexts) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(loc.name) + " " + r.name);
            HWND h = Panel(r.cx, r.cy, WTDF_COORDS);
            WTDPANELINST* p = Inst(h);
            SetText(p->uniDate, p->szDate, r.date ? r.date : loc.date);
            SetText(p->uniSunrise, p->szSunrise, loc.sunrise);
            SetText(p->uniSunset, p->szSunset, loc.sunset);
            if (r.sunTimes) p->flState |= WTDS_SUNTIMES;
            const Pixels px = Picture(h);
            const LONG margin = std::max(FallbackMetrics(h, r.cy / 5 - 1).lEmInc / 2, LONG(6));
            const LONG cxLeast = r.sunTimes
                                     ? 5 * margin + 40 + FallbackWidth(h, PANEL_MIN_TEXT_SIZE, loc.sunrise) +
                                           FallbackWidth(h, PANEL_MIN_TEXT_SIZE, loc.sunset)
                                     : 2 * margin + FallbackWidth(h, PANEL_MIN_TEXT_SIZE, r.date ? r.date : loc.date);
            if (r.cx < cxLeast) {
                WinDestroyWindow(h);
                continue;  // narrower than the texts in their smallest size
            }
            const RECTL band = p->rclAlt;
            const RECTL ink = px.InkBox(band);
            ASSERT_LT(ink.xLeft, ink.xRight);
            EXPECT_LT(ink.xRight, band.xRight - 1) << "the last character ends inside the band";
            EXPECT_FALSE(px.Ink({0, band.yTop, r.cx, p->rclTime.yBottom})) << "and nothing spills above it";
            if (r.sunTimes) {
                const RECTL set = p->rclSunMarks[1];
                ASSERT_FALSE(IsEmpty(set));
                EXPECT_TRUE(Inside(set, band)) << "the sunset mark in the band";
                EXPECT_TRUE(px.Ink(set));
                EXPECT_TRUE(px.Ink({set.xRight, band.yBottom, band.xRight, band.yTop})) << "the sunset text after it";
            }
            WinDestroyWindow(h);
        }
    }
}

TEST_F(LargePainter, FaceOfThePanelItselfElseTheFallback)
{
    const auto picture = [this](const char* own, const char* inherited) {
        HWND h = Panel(240, 100);
        if (own) SetFont(h, own);
        if (inherited) SetFont(owner, inherited);
        WTDPANELINST* p = Inst(h);
        SetText(p->uniDesc, p->szDesc, "Horaveld Wgjq");
        SetText(p->uniTime, p->szTime, "12:34:56");
        Pixels px = Picture(h);
        WinRemovePresParam(owner, PP_FONTNAMESIZE);
        WinDestroyWindow(h);
        return px;
    };
    const Pixels fallback = picture(nullptr, nullptr);
    ASSERT_FALSE(fallback.img.isNull());
    const Pixels mono = picture("11.DejaVu Sans Mono", nullptr);
    EXPECT_FALSE(mono == fallback) << "the panel's own face is used";
    EXPECT_TRUE(picture(nullptr, "11.DejaVu Sans Mono") == fallback) << "a face inherited from the owner is not";
    EXPECT_TRUE(picture("11.No Such Face 1234", nullptr) == fallback) << "a face the system lacks falls back";
    EXPECT_TRUE(picture("DejaVu Sans Mono", nullptr) == fallback) << "a value without a point size is not set";
    EXPECT_TRUE(picture("11.Times New Roman MT 30", nullptr) == fallback)
        << "the fallback face named by the panel draws the same";
}

TEST_F(LargePainter, FallbackFaceDrawsTheUcs2Forms)
{
    HWND h = Panel(200, 100);
    WTDPANELINST* p = Inst(h);
    SetText(p->uniDesc, p->szDesc, "Hull");
    p->szDesc[0] = '\0';
    EXPECT_TRUE(Picture(h).Ink({0, 76, 200, 100}));
}

}  // namespace
