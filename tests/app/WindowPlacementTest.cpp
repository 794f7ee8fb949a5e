// The frame's place on the screens.
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// Two screens side by side, the primary with a panel along its bottom.
TEST(FitToScreens, TheScreenShowingMostOfTheWindowLimitsIt)
{
    const RECTL areas[] = {{0, 40, 1920, 1080}, {1920, 0, 4480, 1440}};
    struct Place {
        LONG x, y, cx, cy;
    };
    struct Row {
        const char* name;
        Place in, expected;
    } rows[] = {
        {"fits on the primary", {100, 50, 300, 200}, {100, 50, 300, 200}},
        {"fits on the second", {2000, 900, 300, 200}, {2000, 900, 300, 200}},
        {"partly below the panel stays", {100, 0, 300, 200}, {100, 0, 300, 200}},
        {"too tall for the primary's work area", {100, 100, 1500, 3000}, {100, 40, 1500, 1040}},
        {"mostly on the second, too tall for it", {1800, 100, 2000, 3000}, {1920, 0, 2000, 1440}},
        {"cut and moved in where it reaches beyond", {4400, 100, 300, 2000}, {4180, 0, 300, 1440}},
        {"above both", {500, 5000, 300, 200}, {810, 460, 300, 200}},
        {"left of both and too wide", {-9000, 500, 2500, 200}, {0, 460, 1920, 200}},
    };
    for (const Row& r : rows) {
        SWP swp{};
        swp.x = r.in.x;
        swp.y = r.in.y;
        swp.cx = r.in.cx;
        swp.cy = r.in.cy;
        FitToScreens(&swp, areas, 2);
        EXPECT_EQ(swp.x, r.expected.x) << r.name;
        EXPECT_EQ(swp.y, r.expected.y) << r.name;
        EXPECT_EQ(swp.cx, r.expected.cx) << r.name;
        EXPECT_EQ(swp.cy, r.expected.cy) << r.name;
    }
    SWP unknown{};
    unknown.cx = unknown.cy = 100000;
    FitToScreens(&unknown, areas, 0);
    EXPECT_EQ(unknown.cx, 100000) << "without screens to go by the place stays";
}

}  // namespace
