// What a screen reader reads of a dialog's controls, asked through Qt's
// accessibility as the desktop's bridge asks: role, name, label
// relations and a spin button's value.
#pragma once

#include <QAccessible>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/win/WinInternal.h"

namespace a11ytest {

// The interface of the widget that takes the control's focus (a combo box's
// list, not its frame).
inline QAccessibleInterface* Accessible(HWND hwnd)
{
    QWidget* w = pmwin::widgetOf(hwnd);
    if (w && w->focusProxy()) w = w->focusProxy();
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

inline QAccessible::Role Role(HWND hwnd)
{
    QAccessibleInterface* iface = Accessible(hwnd);
    return iface ? iface->role() : QAccessible::NoRole;
}

inline std::string Name(HWND hwnd)
{
    QAccessibleInterface* iface = Accessible(hwnd);
    return iface ? iface->text(QAccessible::Name).toStdString() : "(none)";
}

// The names of what labels the control.
inline std::vector<std::string> LabelledBy(HWND hwnd)
{
    std::vector<std::string> names;
    if (QAccessibleInterface* iface = Accessible(hwnd))
        for (const auto& [other, relation] : iface->relations(QAccessible::Label))
            names.push_back(other->text(QAccessible::Name).toStdString());
    return names;
}

// The names of the controls beside it that say they label it (label-for).
inline std::vector<std::string> LabelsFor(HWND hwnd)
{
    std::vector<std::string> names;
    QAccessibleInterface* control = Accessible(hwnd);
    QAccessibleInterface* dialog = Accessible(WinQueryWindow(hwnd, QW_PARENT));
    if (!control || !dialog) return names;
    for (int i = 0; i < dialog->childCount(); ++i) {
        QAccessibleInterface* child = dialog->child(i);
        for (const auto& [other, relation] : child->relations(QAccessible::Labelled))
            if (other == control) names.push_back(child->text(QAccessible::Name).toStdString());
    }
    return names;
}

struct SpinReading {
    double value, minimum, maximum, step;
    bool operator==(const SpinReading&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SpinReading& r)
{
    return os << r.value << " in [" << r.minimum << ", " << r.maximum << "] by " << r.step;
}

inline SpinReading ValueOf(HWND hwnd)
{
    QAccessibleInterface* iface = Accessible(hwnd);
    QAccessibleValueInterface* v = iface ? iface->valueInterface() : nullptr;
    if (!v) return {-1, -1, -1, -1};
    return {v->currentValue().toDouble(), v->minimumValue().toDouble(), v->maximumValue().toDouble(),
            v->minimumStepSize().toDouble()};
}

}  // namespace a11ytest
