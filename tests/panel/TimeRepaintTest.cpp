// A tick repaints only the digits that changed: what the desktop shows after
// it must be what a repaint of the whole panel shows.
#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>

#include <vector>

#include "platform/win/WinInternal.h"
#include "tests/panel/PainterFixture.h"
#include "tests/support/RequireLocale.h"

namespace {

using namespace paintertest;

// 2024-07-01 12:59:58 UTC
constexpr ULONG kBeforeOne = 1719838798;

class TimeRepaint : public PainterTest {
protected:
    static void ProcessQtEvents()
    {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    static void Tick(HWND h, ULONG t) { WinSendMsg(h, WTDM_TICK, MPFROMLONG(t), MPVOID); }

    static std::vector<RECTL> Invalidated(HWND h)
    {
        RECTL r[16];
        const ULONG n = WinTakeInvalidatedRects(h, r, 16);
        return std::vector<RECTL>(r, r + std::min<ULONG>(n, 16));
    }

    // What the desktop shows of the panel, without painting anything.
    Pixels Shown(HWND h)
    {
        const QImage all = QGuiApplication::primaryScreen()->grabWindow(pmwin::widgetOf(owner)->winId()).toImage();
        const QWidget* w = pmwin::widgetOf(h);
        return {all.copy(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size())).convertToFormat(QImage::Format_RGB32)};
    }

    // Whether every area invalidated lies inside the time area.
    static bool InsideTime(const std::vector<RECTL>& rects, const RECTL& rclTime)
    {
        for (const RECTL& r : rects)
            if (!Inside(r, rclTime)) return false;
        return !rects.empty();
    }

    // Whether some area invalidated is smaller than the time area.
    static bool SmallerThanTime(const std::vector<RECTL>& rects, const RECTL& rclTime)
    {
        for (const RECTL& r : rects)
            if (!SameRect(r, rclTime)) return true;
        return false;
    }
};

TEST_F(TimeRepaint, ATickShowsWhatAWholeRepaintShows)
{
    const struct {
        const char* name;
        ULONG flags;
        LONG cx, cy;
        const char* font;  // the panel's own face; null for the fallback face
        PCSZ locale;
        const char16_t* format;
        ULONG t;            // the first tick; the test ticks on from it
        bool partial;       // a tick repaints less than the time area
    } rows[] = {
        // Cantarell's digits have advances of their own, and are drawn in
        // cells of one width all the same.
        {"LargeSecondsAndMinutes", 0, 240, 100, nullptr, "univ", u"%H:%M:%S", kBeforeOne, true},
        {"LargeTwelveHourWithSuffix", 0, 300, 120, nullptr, "en_US", u"%I:%M:%S %p", kBeforeOne, true},
        {"LargeHourWithoutLeadingZero", 0, 300, 120, nullptr, "en_US", u"%l:%M:%S %p", kBeforeOne, true},
        {"LargeBesideTheSymbol", WTDF_COORDS, 260, 90, nullptr, "univ", u"%H:%M:%S", kBeforeOne, true},
        {"LargeSmall", 0, 120, 45, nullptr, "univ", u"%H:%M:%S", kBeforeOne, true},
        {"LargeProportionalFace", 0, 300, 120, "12.Cantarell", "en_US", u"%I:%M:%S %p", kBeforeOne, true},
        {"LargeSansFace", 0, 300, 120, "12.Helv", "univ", u"%H:%M:%S", kBeforeOne, true},
        {"LargeMonospacedFace", 0, 300, 120, "12.Courier", "univ", u"%H:%M:%S", kBeforeOne, true},
        {"LargeItalicFace", 0, 300, 120, "12.Times New Roman Italic", "univ", u"%H:%M:%S", kBeforeOne, true},
        {"LargeBoldItalicFace", 0, 300, 120, "12.Helv Bold Italic", "en_US", u"%I:%M:%S %p", kBeforeOne, true},
        {"CompactItalicFace", WTDF_COMPACT, 260, 30, "12.Times New Roman Italic", "univ", u"%H:%M:%S", kBeforeOne,
         true},
        {"CompactSeconds", WTDF_COMPACT, 260, 30, nullptr, "univ", u"%H:%M:%S", kBeforeOne, true},
        {"CompactTwelveHour", WTDF_COMPACT | WTDF_COORDS, 300, 28, nullptr, "en_US", u"%I:%M:%S %p", kBeforeOne,
         true},
        {"CompactProportionalFace", WTDF_COMPACT, 300, 30, "12.Cantarell", "univ", u"%H:%M:%S", kBeforeOne, true},
        {"CompactTooNarrow", WTDF_COMPACT, 90, 24, nullptr, "univ", u"%H:%M:%S", kBeforeOne, true},
        {"LargeLocaleDigits", 0, 300, 120, nullptr, "fa_IR", u"%OH:%OM:%OS", kBeforeOne, true},
        {"CompactLocaleDigits", WTDF_COMPACT, 300, 30, "12.Cantarell", "fa_IR", u"%OH:%OM:%OS", kBeforeOne, true},
    };
    RequireLocale("fa_IR.UTF-8");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HWND h = Panel(r.cx, r.cy, r.flags);
        if (r.font) SetFont(h, r.font);
        WinSendMsg(h, WTDM_SETLOCALE, MPFROMP(r.locale), MPVOID);
        WinSendMsg(h, WTDM_SETFORMATS, MPFROMP(r.format), MPVOID);
        Tick(h, r.t);
        ProcessQtEvents();
        bool fPartial = false;
        // On to the next minute and hour, and a second that changes nothing.
        for (ULONG t : {r.t + 1, r.t + 2, r.t + 3, r.t + 3, r.t + 13}) {
            SCOPED_TRACE(t - r.t);
            Invalidated(h);
            Tick(h, t);
            const std::vector<RECTL> rects = Invalidated(h);
            const WTDPANELINST* p = Inst(h);
            if (!rects.empty()) {
                EXPECT_TRUE(InsideTime(rects, p->rclTime) || (r.flags & WTDF_COORDS));
            }
            fPartial = fPartial || SmallerThanTime(rects, p->rclTime);
            ProcessQtEvents();
            const Pixels afterTick = Shown(h);
            WinInvalidateRect(h, nullptr, FALSE);
            ProcessQtEvents();
            const Pixels whole = Shown(h);
            ASSERT_FALSE(whole.img.isNull());
            ASSERT_TRUE(whole.Ink(p->rclTime)) << "the time is drawn";
            EXPECT_TRUE(afterTick == whole) << "the tick left pixels of another time";
        }
        const bool fFaceHere = !r.font || QFontDatabase::hasFamily(QString::fromLatin1(std::strchr(r.font, '.') + 1));
        if (fFaceHere) {
            EXPECT_EQ(fPartial, r.partial);
        }
        WinDestroyWindow(h);
    }
}

// A face that changes after a paint puts the digits at other places: the next
// tick repaints the whole time area.
TEST_F(TimeRepaint, ANewFaceHasTheNextTickRepaintTheWholeTime)
{
    HWND h = Panel(300, 120);
    Tick(h, kBeforeOne);
    ProcessQtEvents();
    SetFont(h, "12.Courier");
    Tick(h, kBeforeOne + 1);
    ProcessQtEvents();
    Tick(h, kBeforeOne + 2);
    ProcessQtEvents();
    const Pixels afterTick = Shown(h);
    WinInvalidateRect(h, nullptr, FALSE);
    ProcessQtEvents();
    EXPECT_TRUE(afterTick == Shown(h));
    WinDestroyWindow(h);
}

}  // namespace
