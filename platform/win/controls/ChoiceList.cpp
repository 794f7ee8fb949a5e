// The list is a tooltip-type window rather than a Qt::Popup: a popup grabs
// the keyboard and pointer (on X11 an active grab, on Wayland an xdg_popup
// grab), so the typing would land in the list and would have to be sent back
// to the field, and the layer's focus would move. A tooltip-type window is
// override-redirect on X11 (the window manager neither frames nor focuses
// it, and it reaches the screen without a compositor) and a grab-less
// xdg_popup on Wayland, which is also the only way there to put a window at
// a place beside its parent. It takes clicks but never the focus.
#include "platform/win/controls/ChoiceList.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace pmwin {

namespace {

constexpr int kVisibleLines = 10;  // more lines scroll

// The keys the open list answers come without modifiers (the keypad aside).
int plainKey(const QKeyEvent& key)
{
    return (key.modifiers() & ~Qt::KeypadModifier) ? 0 : key.key();
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

ChoiceList::ChoiceList(QLineEdit* field, std::function<void(int)> take)
    : QFrame(field, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      field_(field),
      list_(new QListWidget(this)),
      take_(std::move(take))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    list_->setTextElideMode(Qt::ElideRight);
    list_->setMouseTracking(true);
    list_->viewport()->setMouseTracking(true);
    connect(list_, &QListWidget::entered, this, [this](const QModelIndex& i) { list_->setCurrentRow(i.row()); });
    connect(list_, &QListWidget::clicked, this, [this](const QModelIndex& i) { takeLine(i.row()); });
}

void ChoiceList::setLines(const QStringList& lines)
{
    if (lines.isEmpty()) {
        closeList();
        return;
    }
    // The field's own font and colours, which its presentation parameters set.
    setFont(field_->font());
    setPalette(field_->palette());
    list_->clear();
    list_->addItems(lines);
    list_->setCurrentRow(-1);
    placeUnderField();
    if (!isVisible()) {
        watchWindow(field_->window());
        show();
    }
}

void ChoiceList::closeList()
{
    if (!isVisible()) return;
    hide();
    watchWindow(nullptr);
}

int ChoiceList::lineCount() const
{
    return isVisible() ? list_->count() : 0;
}

QString ChoiceList::line(int index) const
{
    const QListWidgetItem* item = isVisible() ? list_->item(index) : nullptr;
    return item ? item->text() : QString();
}

bool ChoiceList::wantsKey(const QKeyEvent& key) const
{
    if (!isVisible()) return false;
    const int k = plainKey(key);
    return k == Qt::Key_Escape || k == Qt::Key_Up || k == Qt::Key_Down || (isEnter(k) && list_->currentRow() >= 0);
}

bool ChoiceList::useKey(const QKeyEvent& key)
{
    if (!isVisible()) return false;
    const int k = plainKey(key);
    if (k == Qt::Key_Escape) {
        closeList();
        return true;
    }
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        moveHighlight(k == Qt::Key_Down ? 1 : -1);
        return true;
    }
    if (isEnter(k)) {
        if (list_->currentRow() >= 0) {
            takeLine(list_->currentRow());
            return true;
        }
        // Enter without a choice is the dialog's, as without the list.
        closeList();
    }
    return false;
}

// The field's window moving or going leaves the list behind, so it closes.
bool ChoiceList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::WindowDeactivate: closeList(); break;
        default: break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Under the field, as wide as its widest line allows on the screen; above
// the field when there is no room below.
void ChoiceList::placeUnderField()
{
    const int frame = 2 * lineWidth();
    const int rows = std::min(list_->count(), kVisibleLines);
    const int rowHeight = std::max(list_->sizeHintForRow(0), 1);
    const int scrollBar = list_->count() > kVisibleLines ? list_->verticalScrollBar()->sizeHint().width() : 0;
    list_->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const QPoint top = field_->mapToGlobal(QPoint(0, 0));
    const QScreen* screen = field_->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(top, QSize(4096, 4096));
    const int width = std::min(std::max(field_->width(), list_->sizeHintForColumn(0) + frame + scrollBar + 8),
                               area.width());
    const int height = rows * rowHeight + frame;
    int y = top.y() + field_->height();
    if (y + height > area.bottom() && top.y() - height >= area.top()) y = top.y() - height;
    const int x = std::max(area.left(), std::min(top.x(), area.right() + 1 - width));
    setGeometry(x, y, width, height);
    // Placed by hand: a layout would keep the list at a scroll area's
    // minimum height, taller than a line or two.
    list_->setGeometry(contentsRect());
}

void ChoiceList::moveHighlight(int step)
{
    // Up from the first line leaves none highlighted, back to the text as typed.
    const int row = std::clamp(list_->currentRow() + step, -1, list_->count() - 1);
    list_->setCurrentRow(row);
    if (row < 0)
        list_->clearSelection();
    else
        list_->scrollToItem(list_->item(row));
}

void ChoiceList::takeLine(int index)
{
    if (index < 0 || index >= list_->count()) return;
    closeList();
    take_(index);
}

void ChoiceList::watchWindow(QWidget* window)
{
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window;
    if (watchedWindow_) watchedWindow_->installEventFilter(this);
}

}  // namespace pmwin
