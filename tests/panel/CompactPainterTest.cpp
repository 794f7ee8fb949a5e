#include "panel/CompactPainter.h"

#include <QFontDatabase>

#include <algorithm>
#include <cstring>
#include <string>

#include "panel/PaintHelpers.h"
#include "tests/panel/PainterFixture.h"
#include "tests/platform/gpi/GpiFixture.h"

namespace {

using namespace paintertest;

TEST(CompactLayout, MeasuresFollowFromSizeWidthAndMetrics)
{
    const struct {
        const char* name;
        RECTL rcl;
        UCHAR descWidth;
        FONTMETRICS fm;
        LONG descW, size, base, margin, xSymbol;
        RECTL desc, value;
    } rows[] = {
        {"TwoHundredByThirty", {0, 0, 200, 30}, 0, Metrics(24, 5, 24), 110, 24, 6, 12, 178,
         {0, 0, 110, 30}, {111, 0, 173, 30}},
        {"DescriptionWidthThirty", {0, 0, 200, 30}, 30, Metrics(24, 5, 24), 60, 24, 6, 12, 178,
         {0, 0, 60, 30}, {61, 0, 173, 30}},
        {"DefaultWidthMultipliesFirst", {0, 0, 199, 30}, 0, Metrics(24, 5, 24), 109, 24, 6, 12, 177,
         {0, 0, 109, 30}, {110, 0, 172, 30}},
        {"GivenWidthMultipliesFirst", {0, 0, 199, 30}, 33, Metrics(24, 5, 24), 65, 24, 6, 12, 177,
         {0, 0, 65, 30}, {66, 0, 172, 30}},
        {"SizeIsFourFifthsTruncatedPerFifth", {0, 0, 200, 29}, 0, Metrics(8, 2, 10), 110, 20, 10, 6, 181,
         {0, 0, 110, 29}, {111, 0, 173, 29}},
        {"RectangleNotAtTheOrigin", {20, 10, 220, 40}, 0, Metrics(24, 5, 24), 110, 24, 6, 12, 198,
         {20, 10, 130, 40}, {131, 10, 193, 40}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        COMPACTLAYOUT lay = SizeCompactPanel(&r.rcl, r.descWidth);
        PlaceCompactPanel(&r.rcl, &r.fm, &lay);
        EXPECT_EQ(lay.descW, r.descW);
        EXPECT_EQ(lay.size, r.size);
        EXPECT_EQ(lay.base, r.base);
        EXPECT_EQ(lay.margin, r.margin);
        EXPECT_EQ(lay.xSymbol, r.xSymbol);
        EXPECT_TRUE(SameRect(lay.rclDesc, r.desc)) << Show(lay.rclDesc);
        EXPECT_TRUE(SameRect(lay.rclValue, r.value)) << Show(lay.rclValue);
    }
}

class CompactPainter : public PainterTest {};

TEST_F(CompactPainter, PaintStoresTheColumnsAndTheValueAreaTwice)
{
    const struct {
        const char* name;
        UCHAR descWidth;
        RECTL desc, value;
    } rows[] = {
        {"DefaultWidth", 0, {0, 0, 110, 30}, {111, 0, 173, 30}},
        {"WidthThirty", 30, {0, 0, 60, 30}, {61, 0, 173, 30}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HWND h = Panel(200, 30, WTDF_COMPACT, r.descWidth);
        Picture(h);
        const WTDPANELINST* p = Inst(h);
        EXPECT_TRUE(SameRect(p->rclDesc, r.desc)) << Show(p->rclDesc);
        EXPECT_TRUE(SameRect(p->rclTime, r.value)) << Show(p->rclTime);
        EXPECT_TRUE(SameRect(p->rclAlt, r.value)) << Show(p->rclAlt);
        WinDestroyWindow(h);
    }
}

TEST_F(CompactPainter, SeparatorColumn)
{
    const struct {
        const char* name;
        bool own;
        LONG expected;
    } rows[] = {
        {"OwnSeparatorColour", true, kSeparator},
        {"NoneFallsBackToTheBorder", false, kBorder},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HWND h = Panel(200, 30, WTDF_COMPACT);
        if (r.own) SetColour(h, PP_SEPARATORCOLOR, kSeparator);
        const Pixels px = Picture(h);
        for (LONG y = 0; y < 30; ++y) ASSERT_EQ(px.At(110, y), r.expected) << "y " << y;
        EXPECT_FALSE(px.Ink({0, 0, 110, 30}));
        EXPECT_FALSE(px.Ink({111, 0, 200, 30}));
        WinDestroyWindow(h);
    }
}

TEST_F(CompactPainter, DayOrNightSymbolAtTheRightEnd)
{
    enum Shown { kNothing, kSun, kMoon, kPointer };
    const struct {
        const char* name;
        LONG height;
        bool coords;
        double sunrise, now, sunset;
        bool pointers;
        Shown shown;
        LONG y;  // the glyph's top row, or the pointer's bottom row
    } rows[] = {
        {"WithoutCoordinatesNone", 30, false, 100, 200, 300, false, kNothing, 0},
        {"DaySmallSun", 30, true, 100, 200, 300, false, kSun, 24},
        {"NightSmallMoon", 30, true, 100, 300, 300, false, kMoon, 24},
        {"NoSunTimesYetMoon", 30, true, 0, 200, 0, false, kMoon, 24},
        {"MiniPointerCentred", 30, true, 100, 200, 300, true, kPointer, 5},
        {"LowPanelPointerAtRowOne", 21, true, 100, 200, 300, true, kPointer, 1},
        {"NightPointer", 30, true, 100, 50, 300, true, kPointer, 5},
    };
    const HPOINTER hptr = RedPointer();
    ASSERT_TRUE(hptr);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HWND h = Panel(200, r.height, WTDF_COMPACT | (r.coords ? WTDF_COORDS : 0));
        WTDPANELINST* p = Inst(h);
        p->dSunrise = r.sunrise;
        p->dLastTime = r.now;
        p->dSunset = r.sunset;
        if (r.pointers) p->hptrDay = p->hptrNight = hptr;
        const Pixels px = Picture(h);
        const LONG shade = kFore & 0xCCCCCC;
        switch (r.shown) {
        case kNothing:
            EXPECT_FALSE(px.Ink({111, 0, 200, r.height}));
            break;
        case kSun:
        case kMoon: {
            const RECTL box = p->rclSymbol;
            EXPECT_EQ(MarkIn(px, box), r.shown == kSun ? Mark::kSun : Mark::kMoon);
            if (r.shown == kSun) {
                EXPECT_TRUE(px.Has(box, shade)) << "in the small glyphs' shade";
            }
            EXPECT_EQ(box.yTop, r.y + 1) << "centred in the row";
            EXPECT_GE(box.xLeft, p->rclTime.xRight + 4) << "clear of the value";
            EXPECT_LE(box.xRight, 200 - 3) << "clear of the edge";
            break;
        }
        case kPointer:
            EXPECT_EQ(px.At(179, r.y), kPointerRed);
            EXPECT_EQ(px.At(194, r.y + 15), kPointerRed) << "the mini size";
            EXPECT_EQ(px.At(179, r.y - 1), kBack);
            EXPECT_EQ(px.At(178, r.y), kBack);
            break;
        }
        WinDestroyWindow(h);
    }
    WinDestroyPointer(hptr);
    WinBindModuleResources(0x99, nullptr);
}

TEST_F(CompactPainter, ValueIsTheTimeOrAfterAClickTheDate)
{
    const auto picture = [this](const char* time, const char* date, bool showDate) {
        HWND h = Panel(200, 30, WTDF_COMPACT);
        WTDPANELINST* p = Inst(h);
        SetText(p->uniTime, p->szTime, time);
        SetText(p->uniDate, p->szDate, date);
        if (showDate) p->flState |= WTDS_SHOWDATE;
        Pixels px = Picture(h);
        WinDestroyWindow(h);
        return px;
    };
    const Pixels timeOnly = picture("12:34", "", false);
    const Pixels dateOnly = picture("", "07-01", true);
    ASSERT_FALSE(timeOnly == dateOnly);
    EXPECT_TRUE(picture("12:34", "07-01", false) == timeOnly) << "the time until a click";
    EXPECT_TRUE(picture("12:34", "07-01", true) == dateOnly) << "the date after one";
    EXPECT_TRUE(picture("12:34", "", true) == timeOnly) << "the time while the date is empty";
}

TEST_F(CompactPainter, TextsStartAtTheMarginOnTheBaseline)
{
    HWND h = Panel(200, 30, WTDF_COMPACT);
    WTDPANELINST* p = Inst(h);
    SetText(p->uniDesc, p->szDesc, "Hull");
    SetText(p->uniTime, p->szTime, "11");
    const Pixels px = Picture(h);
    const FONTMETRICS fm = FallbackMetrics(h, 24);
    const LONG margin = std::max(fm.lEmInc / 2, LONG(6));
    const LONG base = std::max(30 / 2 - fm.lEmHeight / 2, fm.lMaxDescender + 1);
    const RECTL desc = px.InkBox({0, 0, 110, 30});
    EXPECT_NEAR(desc.xLeft, margin, 2);
    EXPECT_EQ(desc.yBottom, base + 1);
    const RECTL value = px.InkBox({111, 0, 200, 30});
    EXPECT_NEAR(value.xLeft, 111 + margin, 2);
    EXPECT_EQ(value.yBottom, base + 1);
}

// A bitmap face draws the 8-bit forms and does not scale: its cut
// description ends in three full stops, and its value takes what the
// description gives up. Every character of the test face is a full box
// half as wide as high.
TEST_F(CompactPainter, BitmapFaceCutsItsEightBitDescriptionAndKeepsTheTime)
{
    ASSERT_NE(QFontDatabase::addApplicationFontFromData(BitmapFont(24)), -1);
    HWND h = Panel(200, 30, WTDF_COMPACT);
    SetFont(h, "24.Horaveld Test Bitmap");
    WTDPANELINST* p = Inst(h);
    SetText(p->uniDesc, p->szDesc, "ABCDEFGHIJKLMNOP");
    SetText(p->uniTime, p->szTime, "1:00");
    Pixels px = Picture(h);
    // margin 6 (half the 12-pixel em); 110 - 6 - 6 / 2 leaves room for 8 boxes
    RECTL desc = px.InkBox({0, 0, 110, 30});
    EXPECT_EQ(desc.xLeft, 6);
    EXPECT_EQ(desc.xRight, 6 + 8 * 12) << "five letters and three full stops";

    SetText(p->uniTime, p->szTime, "10:51:25 PM");
    px = Picture(h);
    const RECTL v = p->rclTime;
    EXPECT_EQ(v.xLeft, 200 - (6 + 11 * 12 + 2)) << "the description and the symbol column gave up what the time needs";
    EXPECT_EQ(px.InkBox(p->rclDesc).xRight, 6 + 4 * 12) << "the description keeps its first letter and \"...\"";
    const RECTL time = px.InkBox(v);
    EXPECT_EQ(time.xLeft, v.xLeft + 6);
    EXPECT_EQ(time.xRight, v.xLeft + 6 + 11 * 12) << "every character of the time";
}

// Sizes of compact panels users meet: six clocks in 500 x 149 and at the
// default 250 x 175, six in two columns of 700 x 120, and narrower ones.
TEST_F(CompactPainter, TimeAndDateNeverLoseACharacter)
{
    const struct {
        const char* name;
        LONG cx, cy;
        UCHAR descWidth;
    } rows[] = {
        {"SixClocksIn500x149", 500, 24, 0},
        {"SixClocksAtTheDefaultSize", 250, 29, 0},
        {"TwoColumnsIn700x120", 350, 40, 0},
        {"TwoHundredByThirty", 200, 30, 0},
        {"DescriptionWidthNinety", 300, 30, 90},
        {"Narrow", 120, 24, 0},
        {"Narrower", 80, 20, 0},
    };
    const LONG shade = kFore & 0xCCCCCC;
    for (const auto& loc : kLocaleTexts) {
        for (const auto& r : rows) {
            for (const bool showDate : {false, true}) {
                SCOPED_TRACE(std::string(loc.name) + " " + r.name + (showDate ? " date" : " time"));
                HWND h = Panel(r.cx, r.cy, WTDF_COMPACT | WTDF_COORDS, r.descWidth);
                WTDPANELINST* p = Inst(h);
                SetText(p->uniDesc, p->szDesc, "Paris (01:00)");
                SetText(p->uniTime, p->szTime, loc.time);
                SetText(p->uniDate, p->szDate, loc.date);
                if (showDate) p->flState |= WTDS_SHOWDATE;
                p->dSunrise = 100;
                p->dLastTime = 200;
                p->dSunset = 300;
                const Pixels px = Picture(h);
                const char16_t* value = showDate ? loc.date : loc.time;
                const LONG margin = std::max(FallbackMetrics(h, r.cy / 5 * 4).lEmInc / 2, LONG(6));
                if (r.cx < 1 + margin + FallbackWidth(h, PANEL_MIN_TEXT_SIZE, value)) {
                    WinDestroyWindow(h);
                    continue;  // narrower than the value in its smallest size
                }
                const RECTL v = p->rclTime;
                const RECTL ink = px.InkBox(v);
                ASSERT_LT(ink.xLeft, ink.xRight) << "the value is drawn";
                EXPECT_GT(ink.xLeft, v.xLeft) << "its first character whole";
                EXPECT_LT(ink.xRight, v.xRight) << "its last character whole";
                const RECTL box = p->rclSymbol;
                if (box.xRight > box.xLeft) {
                    EXPECT_EQ(MarkIn(px, box), Mark::kSun);
                    EXPECT_TRUE(px.Has(box, shade));
                    EXPECT_LE(ink.xRight, box.xLeft - 4) << "the value ends clear of the sun";
                    EXPECT_FALSE(px.Ink({v.xRight, 0, box.xLeft, r.cy})) << "nothing between them";
                }
                const RECTL desc = px.InkBox(p->rclDesc);
                if (desc.xLeft < desc.xRight) {
                    EXPECT_LT(desc.xRight, p->rclDesc.xRight) << "the description stays in its column";
                }
                WinDestroyWindow(h);
            }
        }
    }
}

// A value too wide for its area takes the description's width, but leaves
// its first three characters and "…" while the value fits beside them at a
// readable size: rows at the default width still tell whose time they show.
TEST_F(CompactPainter, ADescriptionKeepsItsFirstCharactersBesideAWideValue)
{
    const struct {
        const char* name;
        LONG cx, cy;
        bool coords;
        const char16_t* desc;
        const char16_t* shown;  // what the description column shows at least
    } rows[] = {
        {"FourClocksAtTheDefaultSize", 250, 43, false, u"(Current Location)", u"(Cu\u2026"},
        {"WithAMoon", 250, 43, true, u"Coordinated Universal Time", u"Coo\u2026"},
        {"SixClocksAtTheDefaultSize", 250, 29, true, u"Coordinated Universal Time", u"Coo\u2026"},
        {"ANarrowRow", 150, 24, true, u"Coordinated Universal Time", u"Coo\u2026"},
        {"AShortDescriptionWhole", 250, 43, true, u"NY", u"NY"},
        {"APairOfSurrogatesStaysWhole", 250, 43, false, u"\U0001D400\U0001D401\U0001D402", u"\U0001D400\u2026"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HWND h = Panel(r.cx, r.cy, WTDF_COMPACT | (r.coords ? WTDF_COORDS : 0));
        WTDPANELINST* p = Inst(h);
        SetText(p->uniDesc, p->szDesc, r.desc);
        SetText(p->uniTime, p->szTime, "19:30:00");
        const Pixels px = Picture(h);
        const RECTL desc = px.InkBox(p->rclDesc);
        const LONG size = r.cy / 5 * 4;
        const LONG margin = std::max(FallbackMetrics(h, size).lEmInc / 2, LONG(6));
        ASSERT_LT(desc.xLeft, desc.xRight) << "the description is drawn";
        // Beside a time that had to shrink the description is smaller too,
        // though never below the smallest readable size.
        EXPECT_GE(desc.xRight - margin, FallbackWidth(h, PANEL_MIN_TEXT_SIZE, r.shown) - 3) << "as wide as " << Show(desc);
        const RECTL time = px.InkBox(p->rclTime);
        EXPECT_GT(time.xLeft, p->rclTime.xLeft) << "the time's first character whole";
        EXPECT_LT(time.xRight, p->rclTime.xRight) << "its last character whole";
        WinDestroyWindow(h);
    }
}

TEST_F(CompactPainter, ValueThatMovesTheColumnsRepaintsThePanel)
{
    HWND h = Panel(350, 40, WTDF_COMPACT);
    WTDPANELINST* p = Inst(h);
    SetText(p->uniDesc, p->szDesc, "Paris (01:00)");
    SetText(p->uniTime, p->szTime, "1:00");
    Picture(h);
    const RECTL before = p->rclTime;
    WinTakeInvalidatedRects(h, nullptr, 0);

    SetText(p->uniTime, p->szTime, "10:51:25 PM");
    Picture(h);
    ASSERT_LT(p->rclTime.xLeft, before.xLeft) << "the longer time takes from the description";
    RECTL got[4] = {};
    ASSERT_EQ(WinTakeInvalidatedRects(h, got, 4), 1u);
    EXPECT_TRUE(SameRect(got[0], {0, 0, 350, 40})) << Show(got[0]);

    Picture(h);
    EXPECT_EQ(WinTakeInvalidatedRects(h, nullptr, 0), 0u) << "a value that stays put repaints nothing more";
}

}  // namespace
