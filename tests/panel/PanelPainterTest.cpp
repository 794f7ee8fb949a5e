#include "panel/PanelPainter.h"

#include <vector>

#include "tests/panel/PainterFixture.h"

namespace {

using namespace paintertest;

// 2024-07-01 23:59:58 UTC
constexpr ULONG kBeforeMidnight = 1719878398;

class PanelPainter : public PainterTest {
protected:
    static void Tick(HWND h, ULONG t) { WinSendMsg(h, WTDM_TICK, MPFROMLONG(t), MPVOID); }

    static std::vector<RECTL> Invalidated(HWND h)
    {
        RECTL r[16];
        const ULONG n = WinTakeInvalidatedRects(h, r, 16);
        return std::vector<RECTL>(r, r + std::min<ULONG>(n, 16));
    }
};

TEST_F(PanelPainter, LongDescriptionEndsWithAnEllipsis)
{
    const struct {
        const char* name;
        ULONG flags;
        LONG cy;
        RECTL band;  // the description's area
        LONG size;   // its pixel size
        LONG xEnd;   // where its room ends: the separator or the panel's edge
    } rows[] = {
        {"CompactBeforeTheSeparator", WTDF_COMPACT, 30, {0, 0, 110, 30}, 24, 110},
        {"LargeBeforeThePanelsEdge", 0, 100, {0, 76, 200, 100}, 19, 200},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HWND h = Panel(200, r.cy, r.flags);
        WTDPANELINST* p = Inst(h);
        SetText(p->uniDesc, p->szDesc, "A description far too long for its column and its band");
        const Pixels px = Picture(h);
        const RECTL desc = px.InkBox(r.band);
        ASSERT_LT(desc.xLeft, desc.xRight);
        EXPECT_GT(desc.xRight, r.xEnd / 2) << "as much of it as fits";
        EXPECT_LT(desc.xRight, r.xEnd - 2) << "cut before the edge, not by it";
        // The three dots at the end are small and low on the line.
        const RECTL dots = px.InkBox({desc.xRight - 3, r.band.yBottom, desc.xRight, r.band.yTop});
        EXPECT_LE(dots.yTop - dots.yBottom, r.size / 4) << "an ellipsis, not a letter cut in two";
        WinDestroyWindow(h);
    }
}

TEST_F(PanelPainter, CompactFlagChoosesThePainter)
{
    const struct {
        const char* name;
        ULONG flags;
        RECTL desc;
    } rows[] = {
        {"Large", 0, {0, 23, 200, 30}},
        {"Compact", WTDF_COMPACT, {0, 0, 110, 30}},
    };
    for (const auto& r : rows) {
        HWND h = Panel(200, 30, r.flags);
        Picture(h);
        EXPECT_TRUE(SameRect(Inst(h)->rclDesc, r.desc)) << r.name << " " << Show(Inst(h)->rclDesc);
        WinDestroyWindow(h);
    }
}

TEST_F(PanelPainter, TickInvalidatesTheTimeAndOnANewDateTheSecondaryArea)
{
    const struct {
        const char* name;
        ULONG flags;
    } rows[] = {
        {"Large", 0},
        {"LargeWithCoordinates", WTDF_COORDS},
        {"Compact", WTDF_COMPACT},
        {"CompactWithCoordinates", WTDF_COMPACT | WTDF_COORDS},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HWND h = Panel(200, (r.flags & WTDF_COMPACT) ? 30 : 100, r.flags);
        Tick(h, kBeforeMidnight);
        Picture(h);
        const WTDPANELINST* p = Inst(h);
        ASSERT_NE(p->uniTime[0], 0);
        ASSERT_NE(p->uniDate[0], 0);
        Invalidated(h);

        Tick(h, kBeforeMidnight + 1);
        std::vector<RECTL> rects = Invalidated(h);
        ASSERT_EQ(rects.size(), 1u) << "a new second repaints only the time";
        EXPECT_TRUE(Inside(rects[0], p->rclTime)) << Show(rects[0]);

        Tick(h, kBeforeMidnight + 2);
        rects = Invalidated(h);
        bool alt = false;
        for (const RECTL& rc : rects) {
            EXPECT_TRUE(Inside(rc, p->rclTime) || SameRect(rc, p->rclAlt)) << Show(rc);
            alt = alt || SameRect(rc, p->rclAlt);
        }
        EXPECT_TRUE(alt) << "a new date repaints the secondary area";

        Tick(h, kBeforeMidnight + 2);
        EXPECT_TRUE(Invalidated(h).empty()) << "the same second repaints nothing";
        WinDestroyWindow(h);
    }
}

}  // namespace
