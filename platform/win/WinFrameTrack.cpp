// Moving and sizing frames with the mouse (WM_TRACKFRAME) and the sizing
// border of frames that the desktop draws none around.
#include "platform/win/WinFrameTrack.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <functional>

#include "platform/win/WinCore.h"

namespace pmwin {
namespace {

constexpr Qt::Edges allEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

// Smallest frame a manual sizing leaves: its band still has an inside.
constexpr QSize minimumTrackSize(4 * sizingBorderWidth, 4 * sizingBorderWidth);

// Follows the mouse with a grab until the button is released, for desktops
// that cannot move or size a window themselves. follow gets the distance
// from where the button went down. One serves the whole run.
class PointerFollower : public QObject {
public:
    using Follow = std::function<void(QWidget* window, QPoint travelled)>;

    void start(QWidget* window, Follow follow)
    {
        if (window_) return;
        window_ = window;
        start_ = lastPressPosition();
        follow_ = std::move(follow);
        qApp->installEventFilter(this);
        window->grabMouse();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            // A release the grab did not see ends the tracking too, and so
            // does the window going away.
            if (me->buttons() == Qt::NoButton || !window_) {
                finish();
                return false;
            }
            follow_(window_, me->globalPosition().toPoint() - start_);
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            finish();
            return true;
        }
        return false;
    }

private:
    void finish()
    {
        qApp->removeEventFilter(this);
        if (window_) window_->releaseMouse();
        window_ = nullptr;
        follow_ = nullptr;
    }

    QPointer<QWidget> window_;
    QPoint start_;
    Follow follow_;
};

void followPointer(QWidget* window, PointerFollower::Follow follow)
{
    static QPointer<PointerFollower> follower;
    if (!follower) {
        follower = new PointerFollower;
        follower->setParent(qApp);
    }
    follower->start(window, std::move(follow));
}

void trackMove(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (frameMoverFor(QGuiApplication::platformName()) == FrameMover::Desktop && handle && handle->startSystemMove())
        return;
    const QPoint origin = window->pos();
    followPointer(window, [origin](QWidget* w, QPoint travelled) { w->move(origin + travelled); });
}

void trackSize(QWidget* window, Qt::Edges edges)
{
    // The sizing starts where the button went down, so the desktop's own one
    // loses nothing.
    if (QWindow* handle = window->windowHandle(); handle && handle->startSystemResize(edges)) return;
    const QRect start = window->geometry();
    const QSize minimum = minimumTrackSize.expandedTo(window->minimumSize());
    followPointer(window, [start, edges, minimum](QWidget* w, QPoint travelled) {
        w->setGeometry(sizedRect(start, edges, travelled, minimum));
    });
}

// --- the sizing border ------------------------------------------------------------------

// The frame whose own sizing border the pointer over o may be on: a
// sizeable frame at its normal size, enabled, with no border from the desktop.
Window* frameWithOwnBorder(QObject* o)
{
    auto* widget = qobject_cast<QWidget*>(o);
    if (!widget) return nullptr;
    QWidget* top = widget->window();
    if (!top->isEnabled()) return nullptr;
    if (top->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return nullptr;
    Window* w = findWindow(windowOf(top), false);
    if (!w || w->widget != top || !isSizeableFrame(w)) return nullptr;
    if (!(top->windowFlags() & Qt::FramelessWindowHint)) {
        // Decorated, but a desktop without a window manager draws nothing.
        QWindow* handle = top->windowHandle();
        if (!handle || !handle->frameMargins().isNull()) return nullptr;
    }
    return w;
}

Qt::Edges edgesUnderPointer(const Window* frame, const QMouseEvent* e)
{
    QWidget* top = frame->widget;
    return sizingEdgesAt(top->mapFromGlobal(e->globalPosition().toPoint()), top->size(), sizingBorderWidth);
}

USHORT trackFlags(Qt::Edges edges)
{
    USHORT fl = 0;
    if (edges & Qt::LeftEdge) fl |= TF_LEFT;
    if (edges & Qt::TopEdge) fl |= TF_TOP;
    if (edges & Qt::RightEdge) fl |= TF_RIGHT;
    if (edges & Qt::BottomEdge) fl |= TF_BOTTOM;
    return fl;
}

// Shows the sizing pointers over the border and starts sizing when button 1
// goes down there; everything else passes on to the windows beneath.
class SizingBorderWatcher : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove:
            pointerMoved(o, static_cast<QMouseEvent*>(e));
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return buttonPressed(o, static_cast<QMouseEvent*>(e));
        case QEvent::Leave:
            if (o == shaped_) showPointer(nullptr, {});
            return false;
        default:
            return false;
        }
    }

private:
    void pointerMoved(QObject* o, const QMouseEvent* e)
    {
        // A drag keeps the shape it began with.
        if (e->buttons() != Qt::NoButton) return;
        Window* frame = frameWithOwnBorder(o);
        showPointer(frame ? frame->widget.data() : nullptr, frame ? edgesUnderPointer(frame, e) : Qt::Edges());
    }

    bool buttonPressed(QObject* o, const QMouseEvent* e)
    {
        if (e->button() != Qt::LeftButton) return false;
        Window* frame = frameWithOwnBorder(o);
        if (!frame) return false;
        Qt::Edges edges = edgesUnderPointer(frame, e);
        if (!edges) return false;
        showPointer(frame->widget, edges);
        notePressPosition(e->globalPosition().toPoint());
        WinSendMsg(frame->hwnd, WM_TRACKFRAME, MPFROMSHORT(trackFlags(edges)), MPVOID);
        return true;
    }

    void showPointer(QWidget* top, Qt::Edges edges)
    {
        if (shaped_ && (shaped_ != top || !edges)) shaped_->unsetCursor();
        shaped_ = edges ? top : nullptr;
        if (shaped_) shaped_->setCursor(sizingPointer(edges));
    }

    QPointer<QWidget> shaped_;  // the frame that shows a sizing pointer
};

}  // namespace

Qt::Edges sizingEdgesAt(QPoint pos, QSize size, int border)
{
    const int w = size.width(), h = size.height();
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= w || pos.y() >= h) return {};
    const int bandX = std::min(border, w / 4), bandY = std::min(border, h / 4);
    const int reachX = std::min(3 * bandX, w / 3), reachY = std::min(3 * bandY, h / 3);
    Qt::Edges edges;
    if (pos.x() < bandX)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= w - bandX)
        edges |= Qt::RightEdge;
    if (pos.y() < bandY)
        edges |= Qt::TopEdge;
    else if (pos.y() >= h - bandY)
        edges |= Qt::BottomEdge;
    if (edges == Qt::LeftEdge || edges == Qt::RightEdge) {
        if (pos.y() < reachY)
            edges |= Qt::TopEdge;
        else if (pos.y() >= h - reachY)
            edges |= Qt::BottomEdge;
    } else if (edges == Qt::TopEdge || edges == Qt::BottomEdge) {
        if (pos.x() < reachX)
            edges |= Qt::LeftEdge;
        else if (pos.x() >= w - reachX)
            edges |= Qt::RightEdge;
    }
    return edges;
}

Qt::CursorShape sizingPointer(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal) return Qt::SizeHorCursor;
    if (vertical) return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

QRect sizedRect(const QRect& start, Qt::Edges edges, QPoint delta, QSize minimum)
{
    const int minWidth = std::min(minimum.width(), start.width());
    const int minHeight = std::min(minimum.height(), start.height());
    int left = start.x(), top = start.y();
    int right = left + start.width(), bottom = top + start.height();  // exclusive
    if (edges & Qt::LeftEdge) left = std::min(left + delta.x(), right - minWidth);
    if (edges & Qt::RightEdge) right = std::max(right + delta.x(), left + minWidth);
    if (edges & Qt::TopEdge) top = std::min(top + delta.y(), bottom - minHeight);
    if (edges & Qt::BottomEdge) bottom = std::max(bottom + delta.y(), top + minHeight);
    return QRect(left, top, right - left, bottom - top);
}

Qt::Edges trackedEdges(USHORT flTrack)
{
    Qt::Edges edges;
    if (flTrack & TF_LEFT) edges |= Qt::LeftEdge;
    if (flTrack & TF_TOP) edges |= Qt::TopEdge;
    if (flTrack & TF_RIGHT) edges |= Qt::RightEdge;
    if (flTrack & TF_BOTTOM) edges |= Qt::BottomEdge;
    return edges;
}

FrameMover frameMoverFor(QStringView platformName)
{
    // Qt starts an X11 window manager's move at the pointer's latest place,
    // the drag distance past the press, and a window moved just before
    // gets that distance taken back. Only Wayland keeps placing to itself.
    return platformName.startsWith(u"wayland") ? FrameMover::Desktop : FrameMover::Program;
}

void trackFrame(Window* frame, USHORT flTrack)
{
    QWidget* widget = frame->widget;
    if (!widget || !widget->isWindow() || !widget->isVisible()) return;
    // A drag that ended before its message came through tracks nothing: some
    // desktops would otherwise start a move that follows the pointer.
    if (QGuiApplication::mouseButtons() == Qt::NoButton) return;
    Qt::Edges edges = trackedEdges(flTrack);
    if (edges == allEdges)
        trackMove(widget);
    else if (edges)
        trackSize(widget, edges);
}

void watchSizingBorders()
{
    static QPointer<SizingBorderWatcher> watcher;
    if (watcher || !qApp) return;
    watcher = new SizingBorderWatcher;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}

}  // namespace pmwin
