// WC_NOTEBOOK: major tabs on top, the page area beneath with its status line,
// and the row of common buttons of BKM_SETNOTEBOOKBUTTONS at the bottom. The
// pages are windows of their own (dialogs loaded with the notebook as parent),
// sized to the page area and shown only while on top. A turned page tells the
// owner with WM_CONTROL BKN_PAGESELECTED; the common buttons tell the top
// page (WM_COMMAND, WM_HELP for a help button), and what reaches the
// notebook itself as WM_COMMAND or WM_HELP goes on to its owner.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/controls/ControlCommon.h"
#include "platform/win/WinWidget.h"

namespace pmwin {

namespace {

constexpr int BUTTON_GAP = 6;      // pixels between and around the common buttons
constexpr int PAGE_MARGIN = 4;     // pixels between the page frame and the page
constexpr int STATUS_MARGIN = 2;

struct Page {
    ULONG id = 0;
    USHORT style = 0;
    std::string tabText;
    std::string statusText;
    HWND hwnd = NULLHANDLE;
};

// Tabs at least as large as BKM_SETDIMENSIONS asks for major tabs.
class TabBar : public QTabBar {
public:
    explicit TabBar(QWidget* parent) : QTabBar(parent) {}
    QSize minimumTab;

protected:
    QSize tabSizeHint(int index) const override { return QTabBar::tabSizeHint(index).expandedTo(minimumTab); }
};

// A tab's text as read out: Qt's mnemonic mark dropped, "&&" one "&".
QString withoutMnemonic(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && ++i >= text.size()) break;
        out += text[i];
    }
    return out;
}

// One tab as a screen reader meets it. Qt's own tabs call the current tab
// focused whatever has the focus, so a reader in a field of the page heard
// the tab instead; here it is focused only while the tabs have the keyboard.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(TabBar* tabs, int index) : tabs_(tabs), index_(index) {}

    bool isValid() const override { return tabs_ && index_ < tabs_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent()->window(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(tabs_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name) return {};
        return withoutMnemonic(tabs_->tabText(index_));
    }

    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect r = tabs_->tabRect(index_);
        return QRect(tabs_->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool current = index_ == tabs_->currentIndex();
        s.selectable = s.focusable = true;
        s.selected = current;
        s.focused = current && tabs_->hasFocus();
        s.invisible = !tabs_->isVisible() || !tabs_->isTabVisible(index_);
        s.disabled = !tabs_->isTabEnabled(index_);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (isValid() && name == pressAction()) tabs_->setCurrentIndex(index_);
    }

private:
    QPointer<TabBar> tabs_;
    int index_;
};

// The notebook's tabs, whose children are the tabs above; made once per tab
// place and kept with the bar's interface.
class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(TabBar* tabs) : QAccessibleWidget(tabs, QAccessible::PageTabList) {}
    ~TabBarAccessible() override
    {
        for (QAccessible::Id id : tabIds_) QAccessible::deleteAccessibleInterface(id);
    }

    // The tabs, then the bar's scroll buttons.
    int childCount() const override { return tabs()->count() + int(scrollButtons().size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) return nullptr;
        if (index >= tabs()->count())
            return QAccessible::queryAccessibleInterface(scrollButtons()[size_t(index - tabs()->count())]);
        while (int(tabIds_.size()) <= index)
            tabIds_.push_back(QAccessible::registerAccessibleInterface(new TabAccessible(tabs(), int(tabIds_.size()))));
        return QAccessible::accessibleInterface(tabIds_[size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface* iface) const override
    {
        if (!iface) return -1;
        for (size_t i = 0; i < tabIds_.size(); ++i)
            if (QAccessible::accessibleInterface(tabIds_[i]) == iface)
                return int(i) < tabs()->count() ? int(i) : -1;
        const QList<QAbstractButton*> buttons = scrollButtons();
        const qsizetype at = iface->object() ? buttons.indexOf(iface->object()) : -1;
        return at < 0 ? -1 : tabs()->count() + int(at);
    }

    QAccessibleInterface* focusChild() const override
    {
        return tabs()->hasFocus() ? child(tabs()->currentIndex()) : nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> tabIds_;
    TabBar* tabs() const { return static_cast<TabBar*>(widget()); }
    QList<QAbstractButton*> scrollButtons() const
    {
        return tabs()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    }
};

// Only the notebook's own tab bar; any other QTabBar keeps Qt's.
QAccessibleInterface* tabBarAccessible(const QString&, QObject* object)
{
    auto* tabs = dynamic_cast<TabBar*>(object);
    return tabs ? new TabBarAccessible(tabs) : nullptr;
}

// Qt forgets its factories with its application, and installs one only once.
void installTabBarAccessible()
{
    QAccessible::installFactory(tabBarAccessible);
}

class NotebookWidget : public QWidget, public ControlPeer {
public:
    NotebookWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
        : QWidget(parent), ControlPeer(hwnd, cs.pszText), tabs_(newTabBar(this)), status_(new QLabel(this))
    {
        tabs_->setDrawBase(false);
        tabs_->setUsesScrollButtons(true);
        tabs_->setExpanding(false);
        status_->setTextFormat(Qt::PlainText);
        status_->hide();
        applyFocusStyle(this, cs.flStyle, true);
        watchControlFocus(tabs_);
        connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
            if (!turning_) turnTo(index, true);
        });
        addTurnKey(Qt::CTRL | Qt::Key_PageDown, +1);
        addTurnKey(Qt::CTRL | Qt::Key_PageUp, -1);
    }

    unsigned presParamUses() const override { return UseFont | UseForeground; }

    ULONG insertPage(ULONG idRef, USHORT style, USHORT order)
    {
        size_t at = 0;
        switch (order) {
        case BKA_FIRST: at = 0; break;
        case BKA_LAST: at = pages_.size(); break;
        case BKA_NEXT:
        case BKA_PREV: {
            // With no page yet there is nothing to refer to; the page is the first.
            if (pages_.empty() && idRef == 0) break;
            const int ref = indexOf(idRef);
            if (ref < 0) return 0;
            at = size_t(ref) + (order == BKA_NEXT ? 1 : 0);
            break;
        }
        default: return 0;
        }
        Page page;
        page.id = nextId_++;
        page.style = style;
        pages_.insert(pages_.begin() + qsizetype(at), page);
        withoutTurning([&] { tabs_->insertTab(int(at), QString()); });
        if (top_ < 0 || int(at) <= top_) ++top_;
        if (top_ >= int(pages_.size())) top_ = 0;
        withoutTurning([&] { tabs_->setCurrentIndex(top_); });
        arrange();
        return page.id;
    }

    bool deletePage(ULONG id, USHORT how)
    {
        if (how == BKA_ALL) {
            while (!pages_.empty()) removeAt(0);
            return true;
        }
        const int index = indexOf(id);
        if (index < 0) return false;
        removeAt(index);
        return true;
    }

    bool setTabText(ULONG id, PCSZ pszText)
    {
        Page* page = pageOf(id);
        if (!page) return false;
        page->tabText = pszText ? pszText : "";
        tabs_->setTabText(indexOf(id), qtMnemonicText(page->tabText));
        arrange();
        return true;
    }

    MRESULT queryTabText(ULONG id, ULONG cch, PSZ psz) const { return copyText(id, &Page::tabText, cch, psz); }
    MRESULT queryStatusText(ULONG id, ULONG cch, PSZ psz) const { return copyText(id, &Page::statusText, cch, psz); }

    bool setStatusText(ULONG id, PCSZ pszText)
    {
        Page* page = pageOf(id);
        if (!page) return false;
        page->statusText = pszText ? pszText : "";
        showStatus();
        return true;
    }

    bool setPageWindow(ULONG id, HWND hwndPage)
    {
        Page* page = pageOf(id);
        if (!page) return false;
        if (hwndPage && !WinIsWindow(currentHab(), hwndPage)) return false;
        const HWND previous = page->hwnd;
        page->hwnd = hwndPage;
        if (previous && previous != hwndPage && WinIsWindow(currentHab(), previous)) WinShowWindow(previous, FALSE);
        if (hwndPage && WinQueryWindow(hwndPage, QW_PARENT) != hwnd()) WinSetParent(hwndPage, hwnd(), FALSE);
        arrange();
        return true;
    }

    MRESULT pageWindow(ULONG id) const
    {
        const Page* page = pageOf(id);
        if (!page) return MRFROMLONG(BOOKERR_INVALID_PARAMETERS);
        return MRFROMLONG(page->hwnd);
    }

    bool turnToPage(ULONG id)
    {
        const int index = indexOf(id);
        if (index < 0) return false;
        turnTo(index, false);
        return true;
    }

    MRESULT queryPageId(ULONG idRef, USHORT what) const
    {
        if (pages_.empty()) return 0;
        switch (what) {
        case BKA_FIRST: return MRFROMLONG(pages_.front().id);
        case BKA_LAST: return MRFROMLONG(pages_.back().id);
        case BKA_TOP: return MRFROMLONG(top_ >= 0 ? pages_[size_t(top_)].id : 0);
        case BKA_NEXT:
        case BKA_PREV: {
            const int ref = indexOf(idRef);
            if (ref < 0) return MRFROMLONG(BOOKERR_INVALID_PARAMETERS);
            const int other = ref + (what == BKA_NEXT ? 1 : -1);
            return MRFROMLONG(other >= 0 && other < int(pages_.size()) ? pages_[size_t(other)].id : 0);
        }
        default: return MRFROMLONG(BOOKERR_INVALID_PARAMETERS);
        }
    }

    ULONG pageCount() const { return ULONG(pages_.size()); }

    bool setDimensions(USHORT cx, USHORT cy, USHORT what)
    {
        if (what == BKA_MAJORTAB) {
            tabs_->minimumTab = QSize(cx, cy);
            // The bar measures its tabs again only when one of them changes.
            for (int i = 0; i < tabs_->count(); ++i) tabs_->setTabText(i, tabs_->tabText(i));
            arrange();
            return true;
        }
        return what == BKA_MINORTAB || what == BKA_PAGEBUTTON;  // no minor tabs, no page buttons here
    }

    bool setButtons(ULONG count, const NOTEBOOKBUTTON* buttons)
    {
        if (count && !buttons) return false;
        for (HWND h : buttons_) WinDestroyWindow(h);
        buttons_.clear();
        for (ULONG i = 0; i < count; ++i) {
            const ULONG style = ULONG(buttons[i].flStyle) | WS_VISIBLE | WS_TABSTOP;
            const HWND h = WinCreateWindow(hwnd(), WC_BUTTON, buttons[i].pszText, style, 0, 0, 0, 0, commandTarget(),
                                           HWND_TOP, buttons[i].idButton, nullptr, nullptr);
            if (!h) return false;
            buttons_.push_back(h);
        }
        arrange();
        return true;
    }

    // Places the tabs, the pages, the status line and the buttons in the
    // notebook's present size.
    void arrange()
    {
        const int width = this->width();
        const int height = this->height();
        const int tabHeight = tabs_->count() ? tabs_->sizeHint().height() : 0;
        tabs_->setGeometry(0, 0, width, tabHeight);
        const int buttonsHeight = placeButtons(width, height);
        frame_ = QRect(0, tabHeight, width, std::max(0, height - tabHeight - buttonsHeight));
        QRect area = frame_.adjusted(PAGE_MARGIN, PAGE_MARGIN, -PAGE_MARGIN, -PAGE_MARGIN);
        if (topHasStatusLine()) {
            const int statusHeight = status_->fontMetrics().height() + 2 * STATUS_MARGIN;
            status_->setGeometry(area.left(), area.bottom() + 1 - statusHeight, area.width(), statusHeight);
            area.setBottom(area.bottom() - statusHeight);
        }
        pageArea_ = area;
        showStatus();
        placePages();
        update();
    }

    // The page area in PM coordinates of the notebook.
    RECTL pageRect() const
    {
        return RECTL{pageArea_.left(), height() - (pageArea_.bottom() + 1), pageArea_.right() + 1,
                     height() - pageArea_.top()};
    }

    void turnBy(int step)
    {
        if (pages_.empty() || top_ < 0) return;
        const int n = int(pages_.size());
        turnTo((top_ + step + n) % n, true);
    }

    // The first control of the top page that Tab would reach.
    bool focusIntoPage(bool byKeyboard)
    {
        const std::vector<HWND> stops = tabStopsOfTopPage();
        return !stops.empty() && focusTabStop(stops.front(), byKeyboard);
    }

    // The tabs have the notebook's own focus: WinQueryFocus names the
    // notebook while they have it.
    bool keepsFocusOnTabs() const { return toTabs_ || tabs_->hasFocus(); }

    bool focusTabs(Qt::FocusReason reason)
    {
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        toTabs_ = true;
        const bool done = WinSetFocus(HWND_DESKTOP, hwnd());
        tabs_->setFocus(reason);
        toTabs_ = false;
        return done;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        option.rect = frame_;
        option.shape = QTabBar::RoundedNorth;
        option.tabBarSize = tabs_->sizeHint();
        option.tabBarRect = tabs_->geometry();
        option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }

    // Enter presses the common button that has the focus, as it would a
    // dialog's own; the dialog around would take it for its default button.
    // Left and Right on the focused tabs turn the pages.
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const HWND focus = WinQueryFocus(HWND_DESKTOP);
        if (focus == hwnd() && !e->modifiers() && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
            toTabs_ = true;
            turnBy(e->key() == Qt::Key_Left ? -1 : +1);
            toTabs_ = false;
            e->accept();
            return;
        }
        if (enter && !(e->modifiers() & ~Qt::KeypadModifier) &&
            std::find(buttons_.begin(), buttons_.end(), focus) != buttons_.end()) {
            WinSendMsg(focus, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
            e->accept();
            return;
        }
        QWidget::keyPressEvent(e);
    }

    // Tab goes through the top page's controls, the common buttons and the
    // tabs, and round again; Shift+Tab goes back the same way.
    bool focusNextPrevChild(bool next) override
    {
        const HWND to = stepRound(keyboardRing(), WinQueryFocus(HWND_DESKTOP), next);
        if (!to) return QWidget::focusNextPrevChild(next);
        if (to == hwnd()) return focusTabs(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return focusTabStop(to, true);
    }

    void focusInEvent(QFocusEvent* e) override
    {
        if (!toTabs_ && e->reason() != Qt::BacktabFocusReason && focusIntoPage(isKeyboardReason(e->reason())))
            return;
        tabs_->setFocus(e->reason());
    }

private:
    // Before the bar exists, so that Qt meets it with our interface.
    static TabBar* newTabBar(QWidget* parent)
    {
        installTabBarAccessible();
        return new TabBar(parent);
    }

    TabBar* tabs_;
    QLabel* status_;
    std::vector<Page> pages_;
    std::vector<HWND> buttons_;
    ULONG nextId_ = 1;
    int top_ = -1;
    bool turning_ = false;
    bool toTabs_ = false;  // the focus is on its way to the tabs, not into the page
    QRect frame_;
    QRect pageArea_;

    template <typename F>
    void withoutTurning(F f)
    {
        const bool was = turning_;
        turning_ = true;
        f();
        turning_ = was;
    }

    void addTurnKey(QKeySequence key, int step)
    {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] { turnBy(step); });
    }

    int indexOf(ULONG id) const
    {
        if (id == 0) return -1;
        for (size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i].id == id) return int(i);
        return -1;
    }

    Page* pageOf(ULONG id)
    {
        const int index = indexOf(id);
        return index < 0 ? nullptr : &pages_[size_t(index)];
    }
    const Page* pageOf(ULONG id) const
    {
        const int index = indexOf(id);
        return index < 0 ? nullptr : &pages_[size_t(index)];
    }
    const Page* topPage() const { return top_ >= 0 && top_ < int(pages_.size()) ? &pages_[size_t(top_)] : nullptr; }

    std::vector<HWND> tabStopsOfTopPage() const
    {
        const Page* page = topPage();
        const QWidget* pageWidget = page ? widgetOf(page->hwnd) : nullptr;
        return pageWidget ? tabStopsIn(pageWidget) : std::vector<HWND>();
    }

    // What Tab goes round: the top page's tab stops, the common buttons,
    // then the tabs, which stand for the notebook itself.
    std::vector<HWND> keyboardRing() const
    {
        std::vector<HWND> ring = tabStopsOfTopPage();
        for (HWND h : buttons_)
            if (const QWidget* w = widgetOf(h); w && w->isVisibleTo(this) && w->isEnabled() &&
                                                 (w->focusPolicy() & Qt::TabFocus))
                ring.push_back(h);
        if (tabs_->count() && tabs_->isEnabled()) ring.push_back(hwnd());
        return ring;
    }

    static bool isKeyboardReason(Qt::FocusReason reason)
    {
        return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    }

    bool topHasStatusLine() const
    {
        const Page* page = topPage();
        return page && (page->style & BKA_STATUSTEXTON);
    }

    MRESULT copyText(ULONG id, std::string Page::*text, ULONG cch, PSZ psz) const
    {
        const Page* page = pageOf(id);
        if (!page) return MRFROMLONG(BOOKERR_INVALID_PARAMETERS);
        const std::string& s = page->*text;
        if (!psz || cch == 0) return MRFROMLONG(s.size());
        const size_t n = std::min<size_t>(s.size(), cch - 1);
        std::copy_n(s.data(), n, psz);
        psz[n] = '\0';
        return MRFROMLONG(n);
    }

    void removeAt(int index)
    {
        const HWND hwndPage = pages_[size_t(index)].hwnd;
        pages_.erase(pages_.begin() + index);
        withoutTurning([&] { tabs_->removeTab(index); });
        if (hwndPage && WinIsWindow(currentHab(), hwndPage)) WinShowWindow(hwndPage, FALSE);
        if (pages_.empty()) top_ = -1;
        else if (index < top_ || top_ >= int(pages_.size())) top_ = std::max(0, top_ - 1);
        withoutTurning([&] { tabs_->setCurrentIndex(top_); });
        arrange();
    }

    // The window the common buttons tell: the top page, or the notebook's
    // owner while no page has a window.
    HWND commandTarget() const
    {
        const Page* page = topPage();
        if (page && page->hwnd && WinIsWindow(currentHab(), page->hwnd)) return page->hwnd;
        return WinQueryWindow(hwnd(), QW_OWNER);
    }

    void turnTo(int index, bool byUser)
    {
        if (index < 0 || index >= int(pages_.size())) return;
        const ULONG previous = topPage() ? topPage()->id : 0;
        top_ = index;
        withoutTurning([&] { tabs_->setCurrentIndex(index); });
        arrange();
        if (previous != pages_[size_t(index)].id) {
            PAGESELECTNOTIFY notify{hwnd(), previous, pages_[size_t(index)].id};
            const USHORT id = WinQueryWindowUShort(hwnd(), QWS_ID);
            WinSendMsg(WinQueryWindow(hwnd(), QW_OWNER), WM_CONTROL, MPFROM2SHORT(id, BKN_PAGESELECTED),
                       MPFROMP(&notify));
        }
        // Arrows on the focused tabs leave the focus there; a mnemonic, a
        // key or a click takes it into the page.
        if (byUser && !keepsFocusOnTabs()) focusIntoPage(QGuiApplication::mouseButtons() == Qt::NoButton);
    }

    void showStatus()
    {
        const Page* page = topPage();
        const bool on = topHasStatusLine();
        status_->setText(on ? QString::fromStdString(page->statusText) : QString());
        status_->setVisible(on);
    }

    // The top page at the page area (its own size unless BKA_AUTOPAGESIZE),
    // the others hidden; the buttons tell whichever page is on top.
    void placePages()
    {
        const RECTL area = pageRect();
        for (size_t i = 0; i < pages_.size(); ++i) {
            const Page& page = pages_[i];
            if (!page.hwnd || !WinIsWindow(currentHab(), page.hwnd)) continue;
            if (int(i) != top_) {
                WinShowWindow(page.hwnd, FALSE);
                continue;
            }
            SWP swp{};
            WinQueryWindowPos(page.hwnd, &swp);
            LONG cx = swp.cx, cy = swp.cy;
            if (page.style & BKA_AUTOPAGESIZE) {
                cx = area.xRight - area.xLeft;
                cy = area.yTop - area.yBottom;
            }
            WinSetWindowPos(page.hwnd, HWND_TOP, area.xLeft, area.yTop - cy, cx, cy,
                            SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
        }
        const HWND target = commandTarget();
        for (HWND h : buttons_) WinSetOwner(h, target);
    }

    // Lays the buttons out from the left along the bottom edge; returns the
    // height of the row.
    int placeButtons(int width, int height)
    {
        if (buttons_.empty()) return 0;
        int rowHeight = 0;
        std::vector<QSize> sizes;
        for (HWND h : buttons_) {
            QWidget* w = widgetOf(h);
            const QSize size = w ? w->sizeHint() : QSize(0, 0);
            sizes.push_back(size);
            rowHeight = std::max(rowHeight, size.height());
        }
        int x = BUTTON_GAP;
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const int cx = std::min(sizes[i].width(), std::max(0, width - x));
            WinSetWindowPos(buttons_[i], HWND_TOP, x, BUTTON_GAP, cx, rowHeight, SWP_MOVE | SWP_SIZE);
            x += cx + BUTTON_GAP;
        }
        (void)height;
        return rowHeight + 2 * BUTTON_GAP;
    }
};

NotebookWidget* notebookOf(HWND hwnd)
{
    return dynamic_cast<NotebookWidget*>(widgetOf(hwnd));
}

MRESULT passToOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), msg, mp1, mp2);
}

MRESULT EXPENTRY NotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    NotebookWidget* book = notebookOf(hwnd);
    if (!book) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case BKM_INSERTPAGE:
        return MRFROMLONG(book->insertPage(LONGFROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
    case BKM_DELETEPAGE:
        return MRFROMLONG(book->deletePage(LONGFROMMP(mp1), SHORT1FROMMP(mp2)));
    case BKM_SETTABTEXT:
        return MRFROMLONG(book->setTabText(LONGFROMMP(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2))));
    case BKM_QUERYTABTEXT:
    case BKM_QUERYSTATUSLINETEXT: {
        const auto* q = static_cast<const BOOKTEXT*>(PVOIDFROMMP(mp2));
        if (!q) return MRFROMLONG(BOOKERR_INVALID_PARAMETERS);
        return msg == BKM_QUERYTABTEXT ? book->queryTabText(LONGFROMMP(mp1), q->textLen, q->pString)
                                       : book->queryStatusText(LONGFROMMP(mp1), q->textLen, q->pString);
    }
    case BKM_SETSTATUSLINETEXT:
        return MRFROMLONG(book->setStatusText(LONGFROMMP(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2))));
    case BKM_SETPAGEWINDOWHWND:
        return MRFROMLONG(book->setPageWindow(LONGFROMMP(mp1), HWNDFROMMP(mp2)));
    case BKM_QUERYPAGEWINDOWHWND:
        return book->pageWindow(LONGFROMMP(mp1));
    case BKM_TURNTOPAGE:
        return MRFROMLONG(book->turnToPage(LONGFROMMP(mp1)));
    case BKM_QUERYPAGEID:
        return book->queryPageId(LONGFROMMP(mp1), SHORT1FROMMP(mp2));
    case BKM_QUERYPAGECOUNT:
        return MRFROMLONG(book->pageCount());
    case BKM_SETDIMENSIONS:
        return MRFROMLONG(book->setDimensions(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), SHORT1FROMMP(mp2)));
    case BKM_SETNOTEBOOKBUTTONS:
        return MRFROMLONG(book->setButtons(LONGFROMMP(mp1), static_cast<const NOTEBOOKBUTTON*>(PVOIDFROMMP(mp2))));
    case WM_SIZE:
        book->arrange();
        return 0;
    case WM_SETFOCUS:
        // The keyboard goes on into the top page, as Tab would take it.
        if (SHORT1FROMMP(mp2) && !book->keepsFocusOnTabs()) book->focusIntoPage(false);
        return 0;
    case WM_PRESPARAMCHANGED: {
        // Another font makes other tabs and status line heights.
        const MRESULT result = defControlProc(hwnd, msg, mp1, mp2);
        book->arrange();
        return result;
    }
    case WM_COMMAND:
    case WM_HELP:
        // Pages pass Enter and Escape up as OK and Cancel of the notebook.
        return passToOwner(hwnd, msg, mp1, mp2);
    default:
        return defControlProc(hwnd, msg, mp1, mp2);
    }
}

QWidget* makeNotebook(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
{
    return new NotebookWidget(hwnd, cs, parent);
}

}  // namespace

BOOL registerNotebookClass()
{
    return registerControlClass(WC_NOTEBOOK, NotebookProc, 0, 0, makeNotebook);
}

}  // namespace pmwin
