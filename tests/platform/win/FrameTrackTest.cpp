// The arithmetic of a frame's own sizing border: which edges a point is on,
// the pointer shapes, the rectangle while sizing and who moves the frame.
#include <gtest/gtest.h>

#include "platform/win/WinFrameTrack.h"

namespace {

using pmwin::sizingEdgesAt;

constexpr Qt::Edges none;
constexpr Qt::Edges left = Qt::LeftEdge, top = Qt::TopEdge, right = Qt::RightEdge, bottom = Qt::BottomEdge;

TEST(SizingBorder, EdgesAndCornersOfAFrame)
{
    struct Row {
        const char* name;
        QSize size;
        QPoint pos;
        Qt::Edges edges;
    } rows[] = {
        // 300 x 200, a band of 5, corners reaching 15 along each side
        {"inside", {300, 200}, {150, 100}, none},
        {"just inside the left band", {300, 200}, {5, 100}, none},
        {"left edge", {300, 200}, {0, 100}, left},
        {"left band's inner pixel", {300, 200}, {4, 100}, left},
        {"right edge", {300, 200}, {299, 100}, right},
        {"right band's inner pixel", {300, 200}, {295, 100}, right},
        {"just inside the right band", {300, 200}, {294, 100}, none},
        {"top edge", {300, 200}, {150, 0}, top},
        {"bottom edge", {300, 200}, {150, 199}, bottom},
        {"top left pixel", {300, 200}, {0, 0}, left | top},
        {"top right pixel", {300, 200}, {299, 0}, right | top},
        {"bottom left pixel", {300, 200}, {0, 199}, left | bottom},
        {"bottom right pixel", {300, 200}, {299, 199}, right | bottom},
        {"corner reached along the top", {300, 200}, {14, 2}, left | top},
        {"beyond the corner's reach on the top", {300, 200}, {15, 2}, top},
        {"corner reached along the right side", {300, 200}, {297, 185}, right | bottom},
        {"beyond the corner's reach on the right", {300, 200}, {297, 184}, right},
        {"inside the corner's reach but off the band", {300, 200}, {10, 10}, none},
        // outside the frame
        {"left of the frame", {300, 200}, {-1, 100}, none},
        {"below the frame", {300, 200}, {150, 200}, none},
        // small frames keep an inside and a plain middle of each side
        {"narrow frame's band is a quarter", {12, 200}, {3, 100}, none},
        {"narrow frame's left band", {12, 200}, {2, 100}, left},
        {"narrow frame's corner reach is a third", {12, 200}, {4, 0}, top},
        {"narrow frame's corner", {12, 200}, {3, 0}, left | top},
        {"frame too small for a band", {3, 3}, {0, 0}, none},
        {"empty frame", {0, 0}, {0, 0}, none},
    };
    for (const Row& r : rows) EXPECT_EQ(sizingEdgesAt(r.pos, r.size, 5), r.edges) << r.name;
}

TEST(SizingBorder, NoBorderNoEdges)
{
    EXPECT_EQ(sizingEdgesAt({0, 0}, {300, 200}, 0), none);
    EXPECT_EQ(sizingEdgesAt({299, 199}, {300, 200}, 0), none);
}

TEST(SizingBorder, PointerShapes)
{
    struct Row {
        const char* name;
        Qt::Edges edges;
        Qt::CursorShape shape;
    } rows[] = {
        {"inside", none, Qt::ArrowCursor},
        {"left", left, Qt::SizeHorCursor},
        {"right", right, Qt::SizeHorCursor},
        {"top", top, Qt::SizeVerCursor},
        {"bottom", bottom, Qt::SizeVerCursor},
        {"top left", top | left, Qt::SizeFDiagCursor},
        {"bottom right", bottom | right, Qt::SizeFDiagCursor},
        {"top right", top | right, Qt::SizeBDiagCursor},
        {"bottom left", bottom | left, Qt::SizeBDiagCursor},
    };
    for (const Row& r : rows) EXPECT_EQ(pmwin::sizingPointer(r.edges), r.shape) << r.name;
}

TEST(SizingBorder, RectangleWhileSizing)
{
    const QRect start(100, 50, 300, 200);  // right edge at 400, bottom at 250
    const QSize minimum(20, 20);
    struct Row {
        const char* name;
        Qt::Edges edges;
        QPoint travelled;
        QRect sized;
    } rows[] = {
        {"not yet moved", right | bottom, {0, 0}, start},
        {"bottom right grows", right | bottom, {30, 20}, {100, 50, 330, 220}},
        {"bottom right shrinks", right | bottom, {-30, -20}, {100, 50, 270, 180}},
        {"top left grows, the bottom right stays", left | top, {-30, -20}, {70, 30, 330, 220}},
        {"left edge ignores vertical travel", left, {25, 40}, {125, 50, 275, 200}},
        {"top edge ignores horizontal travel", top, {40, 25}, {100, 75, 300, 175}},
        {"top right", top | right, {10, -10}, {100, 40, 310, 210}},
        {"right stops at the minimum", right, {-400, 0}, {100, 50, 20, 200}},
        {"left stops at the minimum, the right edge stays", left, {400, 0}, {380, 50, 20, 200}},
        {"top stops at the minimum, the bottom stays", top, {0, 400}, {100, 230, 300, 20}},
        {"no edges change nothing", none, {50, 50}, start},
    };
    for (const Row& r : rows) EXPECT_EQ(pmwin::sizedRect(start, r.edges, r.travelled, minimum), r.sized) << r.name;
}

TEST(SizingBorder, AFrameBelowTheMinimumDoesNotJump)
{
    const QRect tiny(100, 50, 12, 10);
    EXPECT_EQ(pmwin::sizedRect(tiny, left | top, {0, 0}, {20, 20}), tiny);
    EXPECT_EQ(pmwin::sizedRect(tiny, left | top, {5, 5}, {20, 20}), tiny) << "it only grows";
    EXPECT_EQ(pmwin::sizedRect(tiny, right | bottom, {8, 10}, {20, 20}), QRect(100, 50, 20, 20));
}

TEST(SizingBorder, TrackFlagsNameTheEdges)
{
    struct Row {
        const char* name;
        USHORT fl;
        Qt::Edges edges;
    } rows[] = {
        {"move", TF_MOVE, left | top | right | bottom},
        {"left", TF_LEFT, left},
        {"top", TF_TOP, top},
        {"right", TF_RIGHT, right},
        {"bottom", TF_BOTTOM, bottom},
        {"bottom right", TF_RIGHT | TF_BOTTOM, right | bottom},
        {"nothing", 0, none},
    };
    for (const Row& r : rows) EXPECT_EQ(pmwin::trackedEdges(r.fl), r.edges) << r.name;
}

TEST(SizingBorder, TheDesktopMovesOnlyWhereTheProgramCannot)
{
    using pmwin::FrameMover;
    struct Row {
        const char* platform;
        FrameMover mover;
    } rows[] = {
        {"xcb", FrameMover::Program},
        {"offscreen", FrameMover::Program},
        {"wayland", FrameMover::Desktop},
        {"wayland-egl", FrameMover::Desktop},
    };
    for (const Row& r : rows) EXPECT_EQ(pmwin::frameMoverFor(QString::fromLatin1(r.platform)), r.mover) << r.platform;
}

}  // namespace
