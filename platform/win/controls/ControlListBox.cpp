// WC_LISTBOX: a list of text items with handles. It tells its owner with
// WM_CONTROL LN_SELECT when the selection changes, by the user or by
// LM_SELECTITEM, and LN_ENTER on a double click or Enter, which it keeps
// from the dialog. Alt+Up and Alt+Down go on to the dialog. A list whose
// items are movable (WinSetListItemsMovable) lets the user drag an item to
// another place.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>

#include "platform/win/controls/ControlCommon.h"
#include "platform/win/controls/ControlListItems.h"
#include "platform/win/pmext.h"

namespace pmwin {

namespace {

QAbstractItemView::SelectionMode selectionModeOf(ULONG flStyle)
{
    if (flStyle & LS_EXTENDEDSEL) return QAbstractItemView::ExtendedSelection;
    if (flStyle & LS_MULTIPLESEL) return QAbstractItemView::MultiSelection;
    return QAbstractItemView::SingleSelection;
}

class ListBoxWidget : public QListView, public ControlPeer, public ItemList {
public:
    ListBoxWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
        : QListView(parent), ControlPeer(hwnd, cs.pszText), items_(new QStandardItemModel(this))
    {
        setModel(items_);
        setSelectionMode(selectionModeOf(cs.flStyle));
        setEditTriggers(NoEditTriggers);
        setUniformItemSizes(true);
        // Without a horizontal scroll bar a long item is cut at the edge.
        setHorizontalScrollBarPolicy((cs.flStyle & LS_HORZSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        setTextElideMode(Qt::ElideNone);
        applyFocusStyle(this, cs.flStyle, true);
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { noteSelectionChange(); });
        connect(this, &QAbstractItemView::doubleClicked, this, [this] { notifyOwner(this->hwnd(), LN_ENTER); });
    }

    unsigned presParamUses() const override { return UseFont | UseForeground | UseBackground; }

    QStandardItemModel& items() override { return *items_; }

    int selectedRow(int after) const override
    {
        for (int row = after + 1; row < items_->rowCount(); ++row)
            if (selectionModel()->isRowSelected(row, QModelIndex())) return row;
        return -1;
    }

    int cursorRow() const override { return currentIndex().isValid() ? currentIndex().row() : -1; }

    void setRowSelected(int row, bool selected) override
    {
        if (row < 0) {
            selectionModel()->clearSelection();
            return;
        }
        const QModelIndex index = items_->index(row, 0);
        if (!selected) {
            selectionModel()->select(index, QItemSelectionModel::Deselect);
            return;
        }
        // The cursor goes to the chosen item as well, in one change.
        const auto how = selectionMode() == SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                            : QItemSelectionModel::Select;
        selectionModel()->setCurrentIndex(index, how);
        scrollTo(index);
    }

    void beginRowChange() override
    {
        if (quiet_++ > 0) return;
        kept_.clear();
        for (const QModelIndex& index : selectionModel()->selectedIndexes()) kept_.append(index);
    }

    void endRowChange() override
    {
        if (quiet_ == 1) restoreSelection();
        --quiet_;
    }

    void setItemsMovable(bool movable) { movable_ = movable; }

protected:
    // Styles such as Fusion mark a focused list only by its current item,
    // which looks the same as a selection; the frame shows the focus as an
    // entry field's does.
    bool event(QEvent* e) override
    {
        const bool handled = QListView::event(e);
        if (e->type() == QEvent::Paint && hasFocus()) {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::Highlight));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        return handled;
    }

    void focusInEvent(QFocusEvent* e) override
    {
        QListView::focusInEvent(e);
        update();
    }

    void focusOutEvent(QFocusEvent* e) override
    {
        QListView::focusOutEvent(e);
        update();
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && !(e->modifiers() & ~Qt::KeypadModifier)) {
            notifyOwner(hwnd(), LN_ENTER);
            e->accept();
            return;
        }
        // Alt with a cursor key is the dialog's, which may move items with it.
        const bool vertical = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down;
        if (vertical && (e->modifiers() & Qt::AltModifier)) {
            e->ignore();
            return;
        }
        QListView::keyPressEvent(e);
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        dragRow_ = -1;
        if (movable_ && e->button() == Qt::LeftButton) {
            dragRow_ = indexAt(e->position().toPoint()).row();
            pressedAt_ = e->position().toPoint();
        }
        QListView::mousePressEvent(e);
    }

    // The dragged item follows the pointer from place to place, so the user
    // sees where it lands.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (dragRow_ < 0 || !(e->buttons() & Qt::LeftButton)) {
            QListView::mouseMoveEvent(e);
            return;
        }
        const QPoint at = e->position().toPoint();
        if (!dragging_ && (at - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
        if (!dragging_) viewport()->setCursor(Qt::DragMoveCursor);
        dragging_ = true;
        const int to = rowAt(at);
        if (to != dragRow_) moveRow(dragRow_, to);
        dragRow_ = to;
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const bool dragged = dragging_;
        dragging_ = false;
        dragRow_ = -1;
        if (!dragged) {
            QListView::mouseReleaseEvent(e);
            return;
        }
        viewport()->unsetCursor();
    }

    // A click below the last item leaves the selection alone.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        if (!index.isValid() && event && event->isPointerEvent()) return QItemSelectionModel::NoUpdate;
        return QListView::selectionCommand(index, event);
    }

private:
    QStandardItemModel* items_;
    int quiet_ = 0;
    QList<QPersistentModelIndex> kept_;  // the selected items while rows change
    bool movable_ = false;
    int dragRow_ = -1;  // the row under the pointer since button 1 went down on it
    QPoint pressedAt_;
    bool dragging_ = false;

    // The row at a point of the viewport; above the first row the first,
    // below the last the last.
    int rowAt(QPoint at) const
    {
        const QModelIndex index = indexAt(at);
        if (index.isValid()) return index.row();
        return at.y() < 0 ? 0 : items_->rowCount() - 1;
    }

    // The item with its text and handle goes to row to and stays selected;
    // the owner hears LN_SELECT once.
    void moveRow(int from, int to)
    {
        beginRowChange();
        const QList<QStandardItem*> row = items_->takeRow(from);
        items_->insertRow(to, row);
        endRowChange();
        setRowSelected(to, true);
    }

    // Qt selects the neighbour of a deleted current item; the list keeps
    // only what was selected before.
    void restoreSelection()
    {
        QItemSelection keep;
        for (const QPersistentModelIndex& index : kept_)
            if (index.isValid()) keep.select(index, index);
        kept_.clear();
        if (selectionModel()->selection() != keep) selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
    }

    void noteSelectionChange()
    {
        if (!quiet_) notifyOwner(hwnd(), LN_SELECT);
    }
};

QWidget* makeListBox(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
{
    return new ListBoxWidget(hwnd, cs, parent);
}

MRESULT EXPENTRY ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* list = dynamic_cast<ListBoxWidget*>(widgetOf(hwnd));
    if (list && isListMessage(msg)) return answerListMessage(*list, msg, mp1, mp2);
    return defControlProc(hwnd, msg, mp1, mp2);
}

}  // namespace

BOOL registerListBoxClass()
{
    return registerControlClass(WC_LISTBOX, ListBoxProc, 0, 0, makeListBox);
}

}  // namespace pmwin

BOOL WinSetListItemsMovable(HWND hwndList, BOOL fMovable)
{
    auto* list = dynamic_cast<pmwin::ListBoxWidget*>(pmwin::widgetOf(hwndList));
    if (!list) return FALSE;
    list->setItemsMovable(fMovable);
    return TRUE;
}
