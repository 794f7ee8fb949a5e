// Steady digits: a time keeps its width and its places as its digits change,
// in every script and face, and the large view keeps one size all day.
#include "panel/SteadyDigits.h"

#include <set>
#include <string>

#include "tests/panel/PainterFixture.h"
#include "tests/support/RequireLocale.h"

namespace {

using namespace paintertest;

TEST(SteadyDigits, DigitsOfEveryScriptAreKnown)
{
    const struct {
        const char* name;
        UniChar unit;
        int value;
    } rows[] = {
        {"AsciiZero", u'0', 0},
        {"AsciiNine", u'9', 9},
        {"ArabicIndicFive", 0x0665, 5},
        {"ExtendedArabicIndicSeven", 0x06F7, 7},
        {"DevanagariOne", 0x0967, 1},
        {"BengaliNine", 0x09EF, 9},
        {"ThaiThree", 0x0E53, 3},
        {"FullwidthEight", 0xFF18, 8},
        {"Colon", u':', -1},
        {"ArabicLetterMeem", 0x0645, -1},
        {"AfterArabicIndicNine", 0x066A, -1},
        {"BeforeDevanagariZero", 0x0965, -1},
        {"Space", u' ', -1},
    };
    for (const auto& r : rows) EXPECT_EQ(DigitValue(r.unit), r.value) << r.name;
}

class SteadyDigitsPaint : public PainterTest {
protected:
    // The first and last column of the area where two pictures differ;
    // {0, -1} when they do not.
    static std::pair<LONG, LONG> DifferingColumns(const Pixels& a, const Pixels& b, const RECTL& r)
    {
        LONG first = r.xRight, last = -1;
        for (LONG x = r.xLeft; x < r.xRight; ++x)
            for (LONG y = r.yBottom; y < r.yTop; ++y)
                if (a.At(x, y) != b.At(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return last < 0 ? std::pair<LONG, LONG>{0, -1} : std::pair<LONG, LONG>{first, last};
    }

    static void Tick(HWND h, ULONG t) { WinSendMsg(h, WTDM_TICK, MPFROMLONG(t), MPVOID); }
};

// One digit changing moves nothing else: the pixels that differ lie within
// about that digit's cell, not all along the time as when a narrower digit
// pulls the rest of a centred time to one side.
TEST_F(SteadyDigitsPaint, OneDigitChangingRedrawsOnlyItsPlace)
{
    const struct {
        const char* face;  // null for the fallback face
    } faces[] = {
        {nullptr},
        {"12.WarpSans"},        // the default look's face
        {"12.Cantarell"},       // digits of their own widths
    };
    const struct {
        const char* name;
        ULONG flags;
        LONG cx, cy;
    } modes[] = {
        {"Large", 0, 320, 120},
        {"Compact", WTDF_COMPACT, 320, 30},
    };
    const struct {
        const char* name;
        const char16_t* before;
        const char16_t* after;
    } changes[] = {
        {"LastDigit", u"11:11:11", u"11:11:10"},
        {"FirstDigit", u"11:11:11", u"01:11:11"},
        {"MiddleDigit", u"10:11:00", u"10:41:00"},
        {"ArabicIndic", u"\u0661\u0661:\u0661\u0661:\u0661\u0661", u"\u0661\u0661:\u0661\u0660:\u0661\u0661"},
        {"ExtendedArabicIndic", u"\u06F1\u06F1:\u06F1\u06F1", u"\u06F8\u06F1:\u06F1\u06F1"},
        {"Fullwidth", u"\uFF11\uFF11:\uFF11\uFF11", u"\uFF11\uFF11:\uFF11\uFF12"},
        {"TwelveHour", u"11:11:11 PM", u"11:11:14 PM"},
    };
    for (const auto& f : faces)
        for (const auto& m : modes)
            for (const auto& c : changes) {
                SCOPED_TRACE(std::string(f.face ? f.face : "fallback") + " " + m.name + " " + c.name);
                HWND h = Panel(m.cx, m.cy, m.flags);
                if (f.face) SetFont(h, f.face);
                WTDPANELINST* p = Inst(h);
                SetText(p->uniTime, p->szTime, c.before);
                const Pixels before = Picture(h);
                SetText(p->uniTime, p->szTime, c.after);
                const Pixels after = Picture(h);
                const RECTL ink = before.InkBox(p->rclTime);
                ASSERT_LT(ink.xLeft, ink.xRight) << "the time is drawn";
                const auto [first, last] = DifferingColumns(before, after, p->rclTime);
                EXPECT_LE(first, last) << "the digit changed";
                // A pixel of smoothing either side of the digit's place is not a move.
                EXPECT_LT(4 * (last - first - 1), ink.xRight - ink.xLeft)
                    << "columns " << first << " to " << last << " of " << Show(ink);
                WinDestroyWindow(h);
            }
}

// The large view fits the widest time its format gives, not the one it
// shows: the size stays from 11:11 to 12:00 and from 9 to 10 o'clock.
TEST_F(SteadyDigitsPaint, TheLargeTimeKeepsItsSizeAllDay)
{
    RequireLocale("fa_IR.UTF-8");
    const struct {
        const char* name;
        const char* face;
        PCSZ locale;
        const char16_t* format;
    } rows[] = {
        {"TwentyFourHour", nullptr, "univ", u"%H:%M"},
        {"UnpaddedTwelveHour", nullptr, "en_US", u"%l:%M:%S %p"},
        {"NoLeadingZero", "12.WarpSans", "univ", u"%-H:%M:%S"},
        {"ProportionalDigits", "12.Cantarell", "univ", u"%H:%M:%S"},
        {"LocaleDigits", nullptr, "fa_IR", u"%OH:%OM:%OS"},
        {"WeekdayAndHour", "12.WarpSans", "en_US", u"%a %l:%M"},
    };
    constexpr ULONG kDay = 1719792000;  // 2024-07-01 00:00 UTC
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Narrow, so that the time is drawn smaller than a third of the height.
        HWND h = Panel(100, 120);
        if (r.face) SetFont(h, r.face);
        WinSendMsg(h, WTDM_SETLOCALE, MPFROMP(r.locale), MPVOID);
        WinSendMsg(h, WTDM_SETFORMATS, MPFROMP(r.format), MPVOID);
        std::set<LONG> sizes;
        for (ULONG day = 0; day < 7; day += 3)
            for (ULONG hour = 0; hour < 24; ++hour)
                for (ULONG at : {0u, 11 * 60 + 11u, 59 * 60 + 59u}) {
                    Tick(h, kDay + day * 86400 + hour * 3600 + at);
                    Picture(h);
                    ASSERT_TRUE(Inst(h)->timeMarks.fValid);
                    sizes.insert(Inst(h)->timeMarks.lSize);
                }
        EXPECT_EQ(sizes.size(), 1u) << "from " << *sizes.begin() << " to " << *sizes.rbegin();
        EXPECT_LT(*sizes.begin(), 120 / 3) << "the time is fitted";
        WinDestroyWindow(h);
    }
}

}  // namespace
