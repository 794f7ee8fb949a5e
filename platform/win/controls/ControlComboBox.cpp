// WC_COMBOBOX: a drop-down list (CBS_DROPDOWNLIST) or an entry field with a
// drop-down list (CBS_DROPDOWN, CBS_SIMPLE). The window's rectangle takes in
// the dropped list; the entry sits at its top. It tells its owner with
// WM_CONTROL CBN_EFCHANGE when the entry's text changes, also when the
// program selects an item, and then CBN_LBSELECT when the list's selection
// changed. The LM_ messages act on its list; typing letters in a drop-down
// list jumps to the item they begin, spaces between them included.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPersistentModelIndex>
#include <QProxyStyle>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>

#include <algorithm>

#include "platform/win/controls/ControlCommon.h"
#include "platform/win/controls/ControlListItems.h"
#include "platform/win/WinWidget.h"

namespace pmwin {

namespace {

// A drop-down list drops as far as the control's rectangle reaches, as PM's
// does, not over the whole screen as the desktop's style has it.
class DropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One for all lists, living as long as the application.
QStyle* dropDownListStyle()
{
    static QPointer<DropDownListStyle> style;
    if (!style) {
        style = new DropDownListStyle;
        style->setParent(qApp);
    }
    return style;
}

// The combo box a combo box control holds; a class of its own so that only
// ours get the interface below. Its dropped list is as wide as its widest
// item, and a choice too wide for the closed box is told in full by a
// tooltip, as neither is cut.
class InnerComboBox : public QComboBox {
public:
    explicit InnerComboBox(QWidget* parent) : QComboBox(parent)
    {
        connect(this, &QComboBox::currentIndexChanged, this, [this] { updateToolTip(); });
    }

    void showPopup() override
    {
        QComboBox::showPopup();
        widenPopup();
    }

    // Called when an item's text, the font or the size may have changed.
    void updateToolTip()
    {
        const QString text = isEditable() ? QString() : currentText();
        setToolTip(textWidth(text) > shownTextWidth() ? text : QString());
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QComboBox::resizeEvent(e);
        updateToolTip();
    }

    void changeEvent(QEvent* e) override
    {
        QComboBox::changeEvent(e);
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) updateToolTip();
    }

private:
    int textWidth(const QString& text) const { return fontMetrics().horizontalAdvance(text); }

    // The room the closed box has for its choice's text.
    int shownTextWidth() const
    {
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).width();
    }

    // Qt drops the list as wide as the box; wider when an item needs it,
    // moved left as far as needed to stay on the screen.
    void widenPopup()
    {
        QWidget* popup = view()->window();
        if (!popup || popup == window() || !popup->isVisible()) return;
        QAbstractItemView* list = view();
        int wanted = list->sizeHintForColumn(0) + 2 * list->frameWidth();
        wanted += popup->width() - list->width();
        if (list->verticalScrollBar()->isVisible() || count() > maxVisibleItems())
            wanted += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        QRect r = popup->geometry();
        if (wanted <= r.width()) return;
        r.setWidth(wanted);
        if (const QScreen* screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            if (r.width() > room.width()) r.setWidth(room.width());
            if (r.right() > room.right()) r.moveRight(room.right());
            if (r.left() < room.left()) r.moveLeft(room.left());
        }
        popup->setGeometry(r);
    }
};

// Qt names a combo box by its current choice on Linux and looks for its
// labels only beside it, where ours sits inside the control's window. This
// one is named as its label names it, says its choice as its value, and is
// labelled by the labels of the control's dialog whose buddy it is.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(InnerComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        if (t == QAccessible::Name && box()->accessibleName().isEmpty()) return text(QAccessible::Value);
        return QAccessibleWidget::text(t);
    }

    // The drop-down list, then the entry of one that can be typed in.
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit()) return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* iface) const override
    {
        if (!iface) return -1;
        if (iface->object() == box()->view()) return 0;
        return box()->lineEdit() && iface->object() == box()->lineEdit() ? 1 : -1;
    }

    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto rels = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Label)) return rels;
        QWidget* control = box()->parentWidget();
        QWidget* dialog = control ? control->parentWidget() : nullptr;
        if (!dialog) return rels;
        for (QLabel* label : dialog->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == box())
                rels.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
        return rels;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (name == showMenuAction() || name == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    InnerComboBox* box() const { return static_cast<InnerComboBox*>(widget()); }
};

QAccessibleInterface* comboBoxAccessible(const QString&, QObject* object)
{
    auto* box = dynamic_cast<InnerComboBox*>(object);
    return box ? new ComboBoxAccessible(box) : nullptr;
}

// Before the box exists, so that Qt meets it with our interface; Qt forgets
// its factories with its application, and installs one only once.
InnerComboBox* newInnerComboBox(QWidget* parent)
{
    QAccessible::installFactory(comboBoxAccessible);
    return new InnerComboBox(parent);
}

class ComboBoxWidget : public QWidget, public ControlPeer, public ItemList {
public:
    ComboBoxWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
        : QWidget(parent),
          ControlPeer(hwnd, cs.pszText),
          box_(newInnerComboBox(this)),
          items_(new QStandardItemModel(box_)),
          editable_(!(cs.flStyle & CBS_DROPDOWNLIST))
    {
        box_->setModel(items_);
        box_->setStyle(dropDownListStyle());
        connect(items_, &QStandardItemModel::dataChanged, box_, [this] { box_->updateToolTip(); });
        if (editable_) makeEntry(cs.pszText);
        // The entry takes the focus for the whole control.
        setFocusPolicy(Qt::NoFocus);
        setFocusProxy(box_);
        applyFocusStyle(box_, cs.flStyle, true);
        watchControlFocus(box_);
        connect(box_, &QComboBox::currentIndexChanged, this, [this] { noteSelectionChange(); });
        if (!editable_) box_->installEventFilter(this);
        layoutEntry();
    }

    unsigned presParamUses() const override { return UseFont | UseForeground | UseBackground; }

    // A drop-down list answers with the selected item's text.
    std::string pmText() const override
    {
        if (editable_) return box_->lineEdit()->text().toStdString();
        const int row = box_->currentIndex();
        return row < 0 ? std::string() : itemText(*items_, row);
    }

    // A drop-down list shows only its items' texts: it selects the item
    // with exactly this text, or none.
    void setPmText(const std::string& text) override
    {
        const QString qtext = QString::fromStdString(text);
        if (editable_) {
            box_->lineEdit()->setText(qtext);
            return;
        }
        const LONG row = searchItems(*items_, LSS_CASESENSITIVE, LIT_FIRST, qtext);
        setRowSelected(row < 0 ? -1 : int(row), true);
    }

    QStandardItemModel& items() override { return *items_; }

    int selectedRow(int after) const override
    {
        const int row = box_->currentIndex();
        return row > after ? row : -1;
    }

    int cursorRow() const override { return box_->currentIndex(); }

    void setRowSelected(int row, bool selected) override
    {
        if (selected && row >= 0)
            box_->setCurrentIndex(row);
        else if (row < 0 || row == box_->currentIndex())
            box_->setCurrentIndex(-1);
    }

    void beginRowChange() override
    {
        if (quiet_++ > 0) return;
        kept_ = QPersistentModelIndex(items_->index(box_->currentIndex(), 0));
        keptEntry_ = editable_ ? box_->lineEdit()->text() : QString();
    }

    void endRowChange() override
    {
        if (quiet_ == 1) restoreSelection();
        --quiet_;
    }

    MRESULT showList(bool show)
    {
        if (show)
            box_->showPopup();
        else
            box_->hidePopup();
        return MRFROMLONG(TRUE);
    }

    bool isListShowing() const { return box_->view()->isVisible(); }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        layoutEntry();
        QWidget::resizeEvent(e);
    }

    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) layoutEntry();
        QWidget::changeEvent(e);
    }

    // Qt's drop-down list opens on a space; one typed within a name
    // ("United K") belongs to the search instead.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != box_ || e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool searching =
            typed_.isValid() && !typed_.hasExpired(QApplication::keyboardInputInterval());
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && searching) {
            searchFor(key->text());
            typed_.start();
            return true;
        }
        if (!key->text().isEmpty() && key->text()[0].isPrint()) typed_.start();
        else typed_.invalidate();
        return QWidget::eventFilter(watched, e);
    }

private:
    InnerComboBox* box_;
    QStandardItemModel* items_;
    bool editable_;
    int quiet_ = 0;
    QPersistentModelIndex kept_;  // the selected item while rows change
    QString keptEntry_;
    QElapsedTimer typed_;         // since the last letter of a search

    void makeEntry(PCSZ pszText)
    {
        box_->setEditable(true);
        // The entry keeps what is typed; only the program adds items.
        box_->setInsertPolicy(QComboBox::NoInsert);
        box_->setCompleter(nullptr);
        box_->lineEdit()->setText(QString::fromUtf8(pszText ? pszText : ""));
        connect(box_->lineEdit(), &QLineEdit::textChanged, this, [this] {
            if (!quiet_) notifyOwner(hwnd(), CBN_EFCHANGE);
        });
    }

    // The entry at the top; the rest of the rectangle is the list's when it
    // drops, and until then lets the pointer through to what lies beneath.
    void layoutEntry()
    {
        const int entry = std::min(height(), box_->sizeHint().height());
        box_->setGeometry(0, 0, width(), entry);
        setMask(QRegion(box_->geometry()));
        const int line = std::max(1, box_->fontMetrics().height());
        box_->setMaxVisibleItems(std::max(1, (height() - entry) / line));
    }

    // Goes on with the search of the list's view, as Qt's own letters do.
    void searchFor(const QString& text)
    {
        QAbstractItemView* view = box_->view();
        view->setCurrentIndex(items_->index(box_->currentIndex(), 0));
        view->keyboardSearch(text);
        const int row = view->currentIndex().row();
        if (row >= 0 && row != box_->currentIndex()) box_->setCurrentIndex(row);
    }

    void noteSelectionChange()
    {
        if (quiet_) return;
        // An entry field tells of its new text itself.
        if (!editable_) notifyOwner(hwnd(), CBN_EFCHANGE);
        notifyOwner(hwnd(), CBN_LBSELECT);
    }

    // Qt selects another item when rows come or go; the list keeps its own.
    void restoreSelection()
    {
        const int row = kept_.isValid() ? kept_.row() : -1;
        if (box_->currentIndex() != row) box_->setCurrentIndex(row);
        if (editable_ && box_->lineEdit()->text() != keptEntry_) box_->lineEdit()->setText(keptEntry_);
    }
};

QWidget* makeComboBox(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
{
    return new ComboBoxWidget(hwnd, cs, parent);
}

MRESULT EXPENTRY ComboBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* combo = dynamic_cast<ComboBoxWidget*>(widgetOf(hwnd));
    if (!combo) return defControlProc(hwnd, msg, mp1, mp2);
    if (isListMessage(msg)) return answerListMessage(*combo, msg, mp1, mp2);
    switch (msg) {
    case CBM_SHOWLIST: return combo->showList(SHORT1FROMMP(mp1) != 0);
    case CBM_ISLISTSHOWING: return MRFROMLONG(combo->isListShowing());
    default: return defControlProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

BOOL registerComboBoxClass()
{
    return registerControlClass(WC_COMBOBOX, ComboBoxProc, 0, 0, makeComboBox);
}

}  // namespace pmwin
