// Moving and sizing frames with the mouse: the sizing border of frames that
// the desktop draws no border around, and the followers for desktops that
// cannot move or size a window themselves. Private to platform/win.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringView>

#include "platform/win/pmwin.h"

namespace pmwin {

struct Window;

// Pixels of a frame's own sizing border, at each side.
constexpr int sizingBorderWidth = 5;

// The edges of a frame of the given size that the point (frame coordinates,
// Qt's top-left origin) lies on: none inside the frame or outside it. The
// band is at most a quarter of a side, so a small frame keeps an inside to
// be moved by; a corner reaches three band widths along both of its sides.
Qt::Edges sizingEdgesAt(QPoint pos, QSize size, int border);

// The pointer shape over the given edges; the arrow over none.
Qt::CursorShape sizingPointer(Qt::Edges edges);

// The frame's rectangle once the pointer has travelled delta since sizing of
// the given edges began at start: the other edges stay where they are, and
// no side goes below minimum or below what it was when that was smaller.
QRect sizedRect(const QRect& start, Qt::Edges edges, QPoint delta, QSize minimum);

// The edges that WM_TRACKFRAME flags size; all four stand for a move.
Qt::Edges trackedEdges(USHORT flTrack);

// Who moves a frame that follows the mouse on a platform (Qt's platform
// name): the desktop's own move starts where the pointer is now, after the
// drag distance, so it is used only where a program cannot place its windows.
enum class FrameMover { Desktop, Program };
FrameMover frameMoverFor(QStringView platformName);

// WM_TRACKFRAME: moves the frame (TF_MOVE) or sizes the edges flTrack names
// while a mouse button is held; nothing without a button.
void trackFrame(Window* frame, USHORT flTrack);

// Makes the edges of undecorated sizeable frames size them (once per run).
void watchSizingBorders();

}  // namespace pmwin
