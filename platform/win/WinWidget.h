// The Qt widget of a window of a user class or a frame: its paint, mouse,
// key and focus events become PM messages.
#pragma once

#include <QWidget>

#include <vector>

#include "platform/win/pmwin.h"

namespace pmwin {

class PmWidget : public QWidget {
    Q_OBJECT
public:
    PmWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);
    HWND hwnd() const { return hwnd_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void focusClientOfActiveFrame();
    MRESULT send(ULONG msg, MPARAM mp1, MPARAM mp2);
    MPARAM pointParam(const QPoint& qtPos) const;
    void sendKey(QKeyEvent* e, bool release);
    bool contextMenuKey(const QKeyEvent* e);
    void followDesktop();

    HWND hwnd_;
    Qt::MouseButton pressButton_ = Qt::NoButton;
    QPoint pressPos_;
    bool dragged_ = false;
    int wheelRemainder_ = 0;  // eighths of a degree not yet a whole notch
};

// Sends WM_SETFOCUS for focus changes of control widgets, which are not
// PmWidgets.
void watchControlFocus(QWidget* widget);

// The controls of a dialog or page that Tab stops at, in template order.
std::vector<HWND> tabStopsIn(const QWidget* container);

// The window after (or before) from in the ring, round from the end to the
// start; NULLHANDLE when from is not in it.
HWND stepRound(const std::vector<HWND>& ring, HWND from, bool forward);

// Gives the focus to a control as a dialog does, the text of an entry field
// selected; byKeyboard (Tab, a mnemonic) has the style show it.
bool focusTabStop(HWND hwnd, bool byKeyboard);

// Tab (forward) or Shift+Tab in a dialog: the next or previous tab stop,
// round the dialog; false when the window is no dialog or has no stops.
bool focusNextTabStop(QWidget* dialog, bool forward);

}  // namespace pmwin
