// The accessible side of the windows of user classes (a clock window, its
// panels): roles, names, texts and the order of a list's items come from the
// window procedure (WM_QUERYACCROLE, WM_QUERYACCTEXT, WM_QUERYACCCHILDREN),
// so that a screen reader hears what the window paints.
#include "platform/win/WinAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/WinCore.h"
#include "platform/win/WinInternal.h"
#include "platform/win/WinWidget.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

constexpr long long kMinuteMs = 60 * 1000;
constexpr USHORT kTextMax = 1024;
constexpr LONG kChildrenMax = 64;

MRESULT ask(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = findWindow(hwnd, false);
    return w ? callProc(w, msg, mp1, mp2) : 0;
}

QString askText(HWND hwnd, USHORT which)
{
    char sz[kTextMax] = {};
    const LONG cch = LONGFROMMR(ask(hwnd, WM_QUERYACCTEXT, MPFROM2SHORT(which, kTextMax), MPFROMP(sz)));
    if (cch <= 0) return {};
    return QString::fromUtf8(sz, std::min<LONG>(cch, kTextMax - 1));
}

// A list's items as the window reads them out; empty when it does not say.
std::vector<QWidget*> listItems(HWND hwnd)
{
    HWND ahwnd[kChildrenMax] = {};
    const LONG c = LONGFROMMR(ask(hwnd, WM_QUERYACCCHILDREN, MPFROMP(ahwnd), MPFROMLONG(kChildrenMax)));
    std::vector<QWidget*> items;
    for (LONG i = 0; i < std::min(c, kChildrenMax); ++i)
        if (QWidget* widget = widgetOf(ahwnd[i])) items.push_back(widget);
    return items;
}

// The role is asked for each time: Qt may meet the widget before its window
// procedure can answer, and keeps the interface as long as the widget.
class PmAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PmAccessible(PmWidget* widget) : QAccessibleWidget(widget) {}

    HWND hwnd() const { return static_cast<PmWidget*>(widget())->hwnd(); }
    ULONG pmRole() const { return LONGFROMMR(ask(hwnd(), WM_QUERYACCROLE, MPVOID, MPVOID)); }

    QAccessible::Role role() const override
    {
        switch (pmRole()) {
        case ACCROLE_LIST: return QAccessible::List;
        case ACCROLE_LISTITEM: return QAccessible::ListItem;
        default: return QAccessibleWidget::role();
        }
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && pmRole()) return askText(hwnd(), ACCT_NAME);
        return QAccessibleWidget::text(t);
    }

    int childCount() const override
    {
        if (pmRole() != ACCROLE_LIST) return QAccessibleWidget::childCount();
        return static_cast<int>(listItems(hwnd()).size());
    }

    QAccessibleInterface* child(int index) const override
    {
        if (pmRole() != ACCROLE_LIST) return QAccessibleWidget::child(index);
        const std::vector<QWidget*> items = listItems(hwnd());
        if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(items[static_cast<size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* iface) const override
    {
        if (pmRole() != ACCROLE_LIST) return QAccessibleWidget::indexOfChild(iface);
        const std::vector<QWidget*> items = listItems(hwnd());
        for (size_t i = 0; i < items.size(); ++i)
            if (iface && iface->object() == items[i]) return static_cast<int>(i);
        return -1;
    }

    QAccessibleInterface* focusChild() const override
    {
        if (pmRole() != ACCROLE_LIST) return QAccessibleWidget::focusChild();
        for (QWidget* item : listItems(hwnd()))
            if (item->hasFocus()) return QAccessible::queryAccessibleInterface(item);
        return nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (!pmRole()) return s;
        s.focusable = true;
        if (pmRole() == ACCROLE_LISTITEM) s.readOnly = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface && pmRole() == ACCROLE_LISTITEM)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text a listener reads, as of now; nothing in it can be selected.
    QString whole() const { return askText(hwnd(), ACCT_TEXT); }
    QString text(int startOffset, int endOffset) const override
    {
        const QString s = whole();
        const int start = std::clamp(startOffset, 0, static_cast<int>(s.size()));
        const int end = endOffset < 0 ? static_cast<int>(s.size())
                                      : std::clamp(endOffset, start, static_cast<int>(s.size()));
        return s.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(whole().size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }
};

QAccessibleInterface* accessibleOfWindow(const QString&, QObject* object)
{
    auto* widget = qobject_cast<PmWidget*>(object);
    if (!widget || widget->isWindow()) return nullptr;
    return new PmAccessible(widget);
}

// What each window last told, and in which minute of the program's clock.
struct TextTold {
    long long minute = 0;
    bool told = false;
    QString text;
};

std::unordered_map<HWND, TextTold>& textsTold()
{
    static std::unordered_map<HWND, TextTold> m;
    return m;
}

std::unordered_map<HWND, WINACCEVENTS>& eventsCounted()
{
    static std::unordered_map<HWND, WINACCEVENTS> m;
    return m;
}

bool& recording()
{
    static bool f = false;
    return f;
}

void countEvent(QAccessibleEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(event->object());
    const HWND hwnd = widget ? windowOf(widget) : NULLHANDLE;
    if (!hwnd) return;
    WINACCEVENTS& counts = eventsCounted()[hwnd];
    switch (event->type()) {
    case QAccessible::TextUpdated: ++counts.cTextChanged; break;
    case QAccessible::Focus: ++counts.cFocus; break;
    default: ++counts.cOther; break;
    }
}

void copyCut(const QString& text, PSZ pszOut, size_t cbOut)
{
    const std::string utf8 = text.toStdString();
    const size_t cb = utf8PrefixLength(utf8, cbOut - 1);
    std::memcpy(pszOut, utf8.data(), cb);
    pszOut[cb] = '\0';
}

ULONG roleCode(QAccessible::Role role)
{
    if (role == QAccessible::List) return ACCROLE_LIST;
    if (role == QAccessible::ListItem) return ACCROLE_LISTITEM;
    return 0;
}

// What a screen reader would hear; counted instead while a test records.
void sendEvent(QAccessibleEvent* event)
{
    if (recording())
        countEvent(event);
    else
        QAccessible::updateAccessibility(event);
}

}  // namespace

// Qt forgets its factories with its application, and installs one only once.
void installAccessibleFactory()
{
    QAccessible::installFactory(accessibleOfWindow);
}

void forgetAccessibleText(HWND hwnd)
{
    textsTold().erase(hwnd);
}

}  // namespace pmwin

using namespace pmwin;

BOOL WinAccessibleTextChanged(HWND hwnd)
{
    QWidget* widget = widgetOf(hwnd);
    if (!findWindow(hwnd) || !widget) return FALSE;
    TextTold& told = textsTold()[hwnd];
    // By the clock's minute, not 60 s since the last: a tick that comes a
    // little earlier in the next minute than in this one is still heard.
    const long long minute = WinQueryClockTime() / kMinuteMs;
    if (told.told && minute == told.minute) return TRUE;
    QString text = askText(hwnd, ACCT_TEXT);
    if (told.told && text == told.text) return TRUE;
    QAccessibleTextUpdateEvent event(widget, 0, told.text, text);
    told = {minute, true, std::move(text)};
    sendEvent(&event);
    return TRUE;
}

BOOL WinSetAccessibleName(HWND hwnd, PCSZ pszName)
{
    QWidget* widget = findWindow(hwnd) ? widgetOf(hwnd) : nullptr;
    if (!widget) return FALSE;
    if (widget->focusProxy()) widget = widget->focusProxy();
    widget->setAccessibleName(QString::fromUtf8(pszName ? pszName : ""));
    return TRUE;
}

BOOL WinQueryAccessible(HWND hwnd, WINACCINFO* pInfo)
{
    QWidget* widget = findWindow(hwnd) ? widgetOf(hwnd) : nullptr;
    if (!widget || !pInfo) return FALSE;
    *pInfo = {};
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface) return FALSE;
    pInfo->ulRole = roleCode(iface->role());
    copyCut(iface->text(QAccessible::Name), pInfo->szName, sizeof pInfo->szName);
    if (QAccessibleTextInterface* text = iface->textInterface())
        copyCut(text->text(0, text->characterCount()), pInfo->szText, sizeof pInfo->szText);
    pInfo->fFocused = iface->state().focused;
    for (int i = 0; i < iface->childCount() && pInfo->cChildren < WINACC_CHILDREN_MAX; ++i)
        if (QAccessibleInterface* child = iface->child(i))
            if (auto* childWidget = qobject_cast<QWidget*>(child->object()))
                pInfo->ahwndChildren[pInfo->cChildren++] = windowOf(childWidget);
    return TRUE;
}

void WinRecordAccessibleEvents(BOOL fRecord)
{
    recording() = fRecord;
    eventsCounted().clear();
}

void WinTakeAccessibleEvents(HWND hwnd, WINACCEVENTS* pEvents)
{
    if (!pEvents) return;
    auto it = eventsCounted().find(hwnd);
    *pEvents = it == eventsCounted().end() ? WINACCEVENTS{} : it->second;
    if (it != eventsCounted().end()) eventsCounted().erase(it);
}
