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
        EXPECT_TRUE(SameRect(rects[0], p->rclTime)) << Show(rects[0]);

        Tick(h, kBeforeMidnight + 2);
        rects = Invalidated(h);
        bool alt = false;
        for (const RECTL& rc : rects) {
            EXPECT_TRUE(SameRect(rc, p->rclTime) || SameRect(rc, p->rclAlt)) << Show(rc);
            alt = alt || SameRect(rc, p->rclAlt);
        }
        EXPECT_TRUE(alt) << "a new date repaints the secondary area";

        Tick(h, kBeforeMidnight + 2);
        EXPECT_TRUE(Invalidated(h).empty()) << "the same second repaints nothing";
        WinDestroyWindow(h);
    }
}

}  // namespace
