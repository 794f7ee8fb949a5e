// A drop on a widget as Qt delivers one from the desktop: the drag enters
// over the widget's centre, then drops there.
#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

// Whether the widget took the drop (it refused the drag or the drop: false).
inline bool SimulateDrop(QWidget* w, const QMimeData& data)
{
    if (!w || !w->acceptDrops()) return false;
    const QPoint centre = w->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drop);
    return drop.isAccepted();
}
