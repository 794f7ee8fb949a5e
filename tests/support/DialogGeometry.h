// Where a dialog's controls came to lie, read from their widgets as the
// screen shows them: which texts stand off the line of the field beside
// them, and which controls reach across the frame or title of a group box.
// Each check returns one line per fault, naming the controls.
#pragma once

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/win/WinInternal.h"
#include "platform/win/controls/ControlCommon.h"

namespace dialoggeometry {

struct Control {
    HWND hwnd;
    QWidget* widget;
    QRect shown;  // in the dialog's widget; of a combo box only its entry (call once it was shown)
    std::string name;
};

inline ULONG staticKind(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE) & 0x001F; }

inline bool isStaticText(const Control& c) { return qobject_cast<QLabel*>(c.widget) && staticKind(c.hwnd) == SS_TEXT; }

inline bool readsAsText(const Control& c)
{
    return isStaticText(c) || qobject_cast<QCheckBox*>(c.widget) || qobject_cast<QRadioButton*>(c.widget);
}

inline bool isField(const Control& c)
{
    return qobject_cast<QLineEdit*>(c.widget) || qobject_cast<QAbstractSpinBox*>(c.widget) ||
           c.widget->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
}

// A group box with a frame, not the low empty one drawn as a rule.
inline bool isGroupBox(const Control& c)
{
    if (!qobject_cast<QLabel*>(c.widget) || staticKind(c.hwnd) != SS_GROUPBOX) return false;
    CHAR sz[8] = "";
    WinQueryWindowText(c.hwnd, sizeof sz, sz);
    return sz[0] || c.widget->height() >= c.widget->fontMetrics().height();
}

inline std::vector<Control> controlsOf(HWND dlg)
{
    std::vector<Control> out;
    for (HWND h = WinQueryWindow(dlg, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
        QWidget* w = pmwin::widgetOf(h);
        if (!w) continue;
        QRect shown = w->geometry();
        if (auto* box = w->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly))
            shown = box->geometry().translated(w->pos());
        CHAR sz[64] = "";
        WinQueryWindowText(h, sizeof sz, sz);
        std::string name = std::string(w->metaObject()->className()) + " " +
                           std::to_string(WinQueryWindowUShort(h, QWS_ID)) + " \"" + sz + "\"";
        out.push_back({h, w, shown, name});
    }
    return out;
}

// Twice the vertical middle, in whole pixels.
inline int middle2(const QRect& r) { return 2 * r.top() + r.height(); }

// Each text (static text, check box, radio button) whose middle lies on the
// entry of a field beside it, with its middle more than two pixels off the
// entry's middle.
inline std::vector<std::string> textsOffTheirLine(HWND dlg)
{
    std::vector<std::string> faults;
    const std::vector<Control> controls = controlsOf(dlg);
    for (const Control& text : controls) {
        if (!readsAsText(text)) continue;
        for (const Control& field : controls) {
            if (!isField(field) || text.shown.intersects(field.shown)) continue;
            const int m = middle2(text.shown);
            if (m < 2 * field.shown.top() || m > 2 * (field.shown.bottom() + 1)) continue;
            if (text.shown.left() <= field.shown.right() && field.shown.left() <= text.shown.right()) continue;
            const int off2 = m - middle2(field.shown);
            if (off2 > 4 || off2 < -4)
                faults.push_back(text.name + " is " + std::to_string(off2 / 2.0) + " px off the middle of " + field.name);
        }
    }
    return faults;
}

// Inside the etched frame (two pixels a side) and below the title line,
// with a pixel to spare on every side.
inline QRect innerAreaOf(const Control& group)
{
    CHAR sz[8] = "";
    WinQueryWindowText(group.hwnd, sizeof sz, sz);
    const int top = sz[0] ? group.widget->fontMetrics().height() : 2;
    return group.widget->geometry().adjusted(3, top + 1, -3, -3);
}

inline std::string describe(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

// Each control that lies partly inside a group box without lying wholly
// inside its inner area.
inline std::vector<std::string> controlsAcrossGroupBoxes(HWND dlg)
{
    std::vector<std::string> faults;
    const std::vector<Control> controls = controlsOf(dlg);
    for (const Control& group : controls) {
        if (!isGroupBox(group)) continue;
        const QRect inner = innerAreaOf(group);
        for (const Control& c : controls) {
            if (c.hwnd == group.hwnd || isGroupBox(c) || !c.shown.intersects(group.widget->geometry())) continue;
            if (!inner.contains(c.shown))
                faults.push_back(c.name + " at " + describe(c.shown) + " reaches out of " + group.name + " at " +
                                 describe(group.widget->geometry()) + ", inside " + describe(inner));
        }
    }
    return faults;
}

}  // namespace dialoggeometry
