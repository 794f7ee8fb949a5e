// Window handles, classes, creation and destruction, relations, window
// words and window text.
#include <QVariant>

#include <algorithm>
#include <cstring>

#include "platform/win/WinAccessible.h"
#include "platform/win/WinCore.h"
#include "platform/win/WinWidget.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

// A handle is a table index in the low word and the slot's generation in the
// high word, so a handle of a destroyed window never names its successor.
struct Slot {
    std::unique_ptr<Window> window;
    USHORT generation = 1;
};

struct WindowTable {
    std::vector<Slot> entries = std::vector<Slot>(1);  // index 0 is never used
    std::vector<USHORT> freeSlots;
    std::vector<std::unique_ptr<Window>> zombies;  // freed while their procedure runs
    std::vector<HWND> desktopChildren, objectChildren;
    struct Buried {
        QPointer<QWidget> widget;
        unsigned long long serial;
    };
    std::vector<Buried> graveyard;
    unsigned long long serial = 0;
    int depth = 0;
};

// Never destroyed: a process that ends by exit() with windows still open
// (a display that went away) must not take their records down after the
// tables and the application object they use are gone.
WindowTable& table()
{
    static WindowTable& t = *new WindowTable;
    return t;
}

std::map<std::string, std::unique_ptr<WindowClass>>& classes()
{
    static std::map<std::string, std::unique_ptr<WindowClass>> c;
    return c;
}

USHORT slotIndex(HWND hwnd) { return LOUSHORT(hwnd); }
USHORT slotGeneration(HWND hwnd) { return HIUSHORT(hwnd); }

Window* allocateWindow()
{
    WindowTable& t = table();
    USHORT index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        if (t.entries.size() > 0xFFFF) return nullptr;
        t.entries.emplace_back();
        index = static_cast<USHORT>(t.entries.size() - 1);
    }
    Slot& s = t.entries[index];
    s.window = std::make_unique<Window>();
    s.window->hwnd = MAKEULONG(index, s.generation);
    s.window->serial = ++t.serial;
    return s.window.get();
}

void freeHandle(Window* w)
{
    WindowTable& t = table();
    USHORT index = slotIndex(w->hwnd);
    Slot& s = t.entries[index];
    w->freed = true;
    std::unique_ptr<Window> record = std::move(s.window);
    if (++s.generation == 0) s.generation = 1;
    t.freeSlots.push_back(index);
    // The record outlives the handle while its procedure is still running.
    if (record->busy > 0) t.zombies.push_back(std::move(record));
}

void reap(Window* w)
{
    auto& z = table().zombies;
    z.erase(std::remove_if(z.begin(), z.end(), [w](const std::unique_ptr<Window>& p) { return p.get() == w; }),
            z.end());
}

void releaseWidget(Window* w)
{
    QWidget* widget = w->widget;
    if (!widget) return;
    linkWidget(w, nullptr);
    w->widget = nullptr;
    if (table().depth == 0) {
        delete widget;
    } else {
        widget->hide();
        buryWidget(widget, w->serial);
    }
}

void destroyTree(Window* w)
{
    if (w->dying) return;
    w->dying = true;
    stopTimersOf(w->hwnd);
    forgetFocus(w->hwnd);
    forgetAccessibleText(w->hwnd);
    callProc(w, WM_DESTROY, MPVOID, MPVOID);
    std::vector<HWND> kids = w->children;
    for (HWND kid : kids)
        if (Window* c = findWindow(kid, false)) destroyTree(c);
    unlinkFromParent(w);
    dropMessagesFor(w->hwnd);
    releaseWidget(w);
    w->ext.reset();
    freeHandle(w);
}

HWND validOwner(HWND hwndOwner)
{
    if (isPseudoParent(hwndOwner)) return hwndOwner;
    return findWindow(hwndOwner, false) ? hwndOwner : NULLHANDLE;
}

// Window data of a window: what its class asks for; the built-in classes
// always leave QWL_USER to the program, as PM's controls do.
ULONG windowDataSize(const WindowClass* cls)
{
    return cls->kind == ClassKind::User ? cls->cbWindowData : std::max<ULONG>(cls->cbWindowData, 4);
}

// Offset of a window word, checked against the class's window data.
bool wordSlot(Window* w, LONG index, ULONG cb, uintptr_t*& slot, unsigned& shift)
{
    // The window's own words bound the index too: a class registered again
    // with more window data does not grow the windows made before.
    if (index < 0 || ULONG(index) + cb > windowDataSize(w->cls) || (index % 4) + cb > 4 ||
        size_t(index / 4) >= w->words.size()) {
        setLastError(PMERR_PARAMETER_OUT_OF_RANGE);
        return false;
    }
    slot = &w->words[index / 4];
    shift = (index % 4) * 8;
    return true;
}

}  // namespace

// --- handle table --------------------------------------------------------------

Window* findWindow(HWND hwnd, bool report)
{
    WindowTable& t = table();
    USHORT index = slotIndex(hwnd);
    if (index > 0 && index < t.entries.size()) {
        Slot& s = t.entries[index];
        if (s.window && s.generation == slotGeneration(hwnd)) return s.window.get();
    }
    if (report) setLastError(PMERR_INVALID_HWND);
    return nullptr;
}

bool isPseudoParent(HWND hwnd) { return hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT; }

std::vector<HWND>& childList(HWND hwndParent)
{
    if (hwndParent == HWND_OBJECT) return table().objectChildren;
    if (Window* p = findWindow(hwndParent, false)) return p->children;
    return table().desktopChildren;
}

bool isTopLevel(const Window* w) { return w->parent == HWND_DESKTOP; }

void linkToParent(Window* w, HWND hwndInsertBehind)
{
    std::vector<HWND>& siblings = childList(w->parent);
    auto behind = std::find(siblings.begin(), siblings.end(), hwndInsertBehind);
    if (hwndInsertBehind == HWND_BOTTOM)
        siblings.insert(siblings.begin(), w->hwnd);
    else if (behind != siblings.end())
        siblings.insert(behind, w->hwnd);
    else
        siblings.push_back(w->hwnd);
}

void unlinkFromParent(Window* w)
{
    std::vector<HWND>& siblings = childList(w->parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w->hwnd), siblings.end());
}

void stackWidget(Window* w, HWND hwndInsertBehind)
{
    QWidget* widget = w->widget;
    if (!widget) return;
    if (hwndInsertBehind == HWND_BOTTOM) {
        widget->lower();
        return;
    }
    // Qt stacks only widgets, so the widget goes under the nearest sibling
    // above it that has one.
    const std::vector<HWND>& siblings = childList(w->parent);
    auto above = std::find(siblings.begin(), siblings.end(), w->hwnd);
    if (above != siblings.end()) ++above;
    for (; above != siblings.end(); ++above) {
        if (Window* s = findWindow(*above, false); s && s->widget) {
            widget->stackUnder(s->widget);
            return;
        }
    }
    widget->raise();
}

// --- classes --------------------------------------------------------------------------

const WindowClass* findClass(PCSZ pszClassName)
{
    if (!pszClassName) return nullptr;
    auto it = classes().find(pszClassName);
    return it == classes().end() ? nullptr : it->second.get();
}

bool isClass(const Window* w, PCSZ pszClassName) { return w && w->cls && w->cls->name == pszClassName; }

static BOOL registerClass(PCSZ pszClassName, PFNWP proc, ULONG flStyle, ULONG cbWindowData, ClassKind kind,
                          WidgetFactory factory)
{
    if (!pszClassName || !*pszClassName || !proc) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    // Registering a name again replaces the class for windows created later.
    auto& slot = classes()[pszClassName];
    if (!slot) slot = std::make_unique<WindowClass>();
    slot->name = pszClassName;
    slot->proc = proc;
    slot->style = flStyle;
    slot->cbWindowData = cbWindowData;
    slot->kind = kind;
    slot->factory = std::move(factory);
    return TRUE;
}

void registerBuiltinClass(PCSZ pszClassName, PFNWP proc, ULONG flStyle, ULONG cbWindowData, ClassKind kind)
{
    registerClass(pszClassName, proc, flStyle, cbWindowData, kind, nullptr);
}

BOOL registerControlClass(PCSZ pszClassName, PFNWP proc, ULONG flStyle, ULONG cbWindowData, WidgetFactory factory)
{
    if (!factory) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    return registerClass(pszClassName, proc, flStyle, cbWindowData, ClassKind::Control, std::move(factory));
}

void forgetControlClass(PCSZ pszClassName)
{
    auto it = pszClassName ? classes().find(pszClassName) : classes().end();
    if (it != classes().end() && it->second->kind == ClassKind::Control) classes().erase(it);
}

// --- calling window procedures ----------------------------------------------------------

MRESULT callProc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!w || w->freed || !w->proc) return 0;
    WindowTable& t = table();
    ++w->busy;
    ++t.depth;
    MRESULT result = 0;
    try {
        result = w->proc(w->hwnd, msg, mp1, mp2);
    } catch (...) {
        result = 0;
    }
    --t.depth;
    if (--w->busy == 0 && w->freed) reap(w);
    return result;
}

int procDepth() { return table().depth; }

void destroyAllWindows()
{
    WindowTable& t = table();
    for (std::vector<HWND>* list : {&t.desktopChildren, &t.objectChildren}) {
        while (!list->empty()) {
            Window* w = findWindow(list->back(), false);
            if (!w) {
                list->pop_back();
                continue;
            }
            destroyTree(w);
        }
    }
}

void buryWidget(QWidget* widget, unsigned long long serial)
{
    table().graveyard.push_back({widget, serial});
}

void flushGraveyard()
{
    if (table().depth > 0) return;
    flushGraveyardAfter(0);
}

unsigned long long newestWindowSerial()
{
    return table().serial;
}

void flushGraveyardAfter(unsigned long long serial)
{
    auto& graveyard = table().graveyard;
    std::vector<QPointer<QWidget>> dead;
    std::erase_if(graveyard, [&](const WindowTable::Buried& b) {
        if (b.widget && b.serial <= serial) return false;
        dead.push_back(b.widget);
        return true;
    });
    for (QPointer<QWidget>& p : dead) delete p.data();
}

// --- widgets --------------------------------------------------------------------------------

static const char* const hwndProperty = "pmwin.hwnd";

void linkWidget(Window* w, QWidget* widget)
{
    if (w->widget && w->widget != widget) w->widget->setProperty(hwndProperty, QVariant());
    if (widget) widget->setProperty(hwndProperty, QVariant::fromValue<uint>(w->hwnd));
    w->widget = widget;
}

QWidget* widgetOf(HWND hwnd)
{
    Window* w = findWindow(hwnd, false);
    return w ? w->widget.data() : nullptr;
}

HWND windowOf(const QWidget* widget)
{
    for (const QWidget* p = widget; p; p = p->parentWidget()) {
        QVariant v = p->property(hwndProperty);
        if (!v.isValid()) continue;
        HWND hwnd = v.toUInt();
        Window* w = findWindow(hwnd, false);
        if (w && w->widget == p) return hwnd;
    }
    return NULLHANDLE;
}

}  // namespace pmwin

using namespace pmwin;

// --- classes and windows -----------------------------------------------------------------------

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData)
{
    return registerClass(pszClassName, pfnWndProc, flStyle, cbWindowData, ClassKind::User, nullptr);
}

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy,
                     HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData, PVOID pPresParams)
{
    if (!isPseudoParent(hwndParent) && !findWindow(hwndParent)) return NULLHANDLE;
    const WindowClass* cls = findClass(pszClass);
    if (!cls) {
        setLastError(PMERR_CLASS_NOT_REGISTERED);
        return NULLHANDLE;
    }
    Window* w = allocateWindow();
    if (!w) {
        setLastError(PMERR_PARAMETER_OUT_OF_RANGE);
        return NULLHANDLE;
    }
    w->cls = cls;
    w->proc = cls->proc;
    w->parent = hwndParent;
    w->owner = validOwner(hwndOwner);
    w->id = id;
    w->style = flStyle & ~WS_VISIBLE;
    w->text = pszName ? pszName : "";
    w->words.assign((windowDataSize(cls) + 3) / 4, 0);
    w->x = x;
    w->y = y;
    w->cx = cx;
    w->cy = cy;
    linkToParent(w, hwndInsertBehind);
    HWND hwnd = w->hwnd;

    CREATESTRUCT cs = {pPresParams, pCtlData, id,       hwndInsertBehind, w->owner, cy,       cx,
                       y,           x,        flStyle, pszName,          pszClass, hwndParent};
    if (cls->kind == ClassKind::Control) {
        Window* parent = findWindow(hwndParent, false);
        QWidget* parentWidget = parent ? parent->widget.data() : nullptr;
        QWidget* widget = cls->factory(hwnd, cs, parentWidget);
        w = findWindow(hwnd, false);
        if (!w) return NULLHANDLE;
        if (widget) {
            widget->hide();
            linkWidget(w, widget);
            watchControlFocus(widget);
        }
    } else {
        attachWidget(w);
    }
    placeWidget(w);
    stackWidget(w, hwndInsertBehind);
    setInitialPresParams(w, pPresParams);

    if (callProc(w, WM_CREATE, MPFROMP(pCtlData), MPFROMP(&cs))) {
        if ((w = findWindow(hwnd, false))) destroyTree(w);
        setLastError(PMERR_INVALID_PARAMETERS);
        return NULLHANDLE;
    }
    w = findWindow(hwnd, false);
    if (!w) return NULLHANDLE;
    if (flStyle & WS_VISIBLE) {
        w->style |= WS_VISIBLE;
        applyVisibility(w);
    }
    return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    destroyTree(w);
    return TRUE;
}

void WinQueryLayerCounts(WINLAYERCOUNTS* pCounts)
{
    if (!pCounts) return;
    WindowTable& t = table();
    pCounts->cWindows = ULONG(
        std::count_if(t.entries.begin(), t.entries.end(), [](const Slot& s) { return s.window != nullptr; }));
    pCounts->cPointers = ULONG(livePointerCount());
    pCounts->cBuriedWidgets = ULONG(std::count_if(t.graveyard.begin(), t.graveyard.end(),
                                                  [](const WindowTable::Buried& b) { return !b.widget.isNull(); }));
}

BOOL WinIsWindow(HAB, HWND hwnd)
{
    Window* w = findWindow(hwnd, false);
    return w && !w->freed;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp)
{
    Window* w = findWindow(hwnd);
    if (!w || !pfnwp) return nullptr;
    PFNWP old = w->proc;
    w->proc = pfnwp;
    return old;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd)
{
    Window* w = findWindow(hwnd);
    if (!w) return NULLHANDLE;
    auto relative = [](const std::vector<HWND>& list, HWND h, int step) -> HWND {
        auto it = std::find(list.begin(), list.end(), h);
        if (it == list.end()) return NULLHANDLE;
        long i = (it - list.begin()) + step;
        return i >= 0 && i < long(list.size()) ? list[i] : NULLHANDLE;
    };
    switch (cmd) {
    case QW_PARENT:
        return w->parent;
    case QW_OWNER:
        return validOwner(w->owner);
    case QW_FRAMEOWNER: {
        Window* o = findWindow(w->owner, false);
        return o ? o->hwnd : NULLHANDLE;
    }
    case QW_TOP:
        return w->children.empty() ? NULLHANDLE : w->children.back();
    case QW_BOTTOM:
        return w->children.empty() ? NULLHANDLE : w->children.front();
    case QW_NEXT:  // the next window down the z-order
        return relative(childList(w->parent), hwnd, -1);
    case QW_PREV:
        return relative(childList(w->parent), hwnd, +1);
    }
    setLastError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id)
{
    if (!isPseudoParent(hwndParent) && !findWindow(hwndParent)) return NULLHANDLE;
    const std::vector<HWND>& kids = childList(hwndParent);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Window* c = findWindow(*it, false);
        if (c && c->id == (id & 0xFFFF)) return c->hwnd;
    }
    return NULLHANDLE;
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    if (!isPseudoParent(hwndNewParent)) {
        // A window cannot become a child of itself or of its descendants.
        for (Window* p = findWindow(hwndNewParent); p; p = findWindow(p->parent, false))
            if (p == w) {
                setLastError(PMERR_INVALID_PARAMETERS);
                return FALSE;
            }
        if (!findWindow(hwndNewParent)) return FALSE;
    }
    if (w->parent == hwndNewParent) return TRUE;
    unlinkFromParent(w);
    w->parent = hwndNewParent;
    linkToParent(w, HWND_TOP);
    attachWidget(w);
    placeWidget(w);
    stackWidget(w, HWND_TOP);
    return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    w->owner = validOwner(hwndNewOwner);
    return TRUE;
}

// --- window words -------------------------------------------------------------------------------

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    if (index == QWP_PFNWP) {
        if (!p) return FALSE;
        w->proc = reinterpret_cast<PFNWP>(p);
        return TRUE;
    }
    uintptr_t* slot;
    unsigned shift;
    if (!wordSlot(w, index, 4, slot, shift)) return FALSE;
    *slot = reinterpret_cast<uintptr_t>(p);
    return TRUE;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index)
{
    Window* w = findWindow(hwnd);
    if (!w) return nullptr;
    if (index == QWP_PFNWP) return reinterpret_cast<PVOID>(w->proc);
    uintptr_t* slot;
    unsigned shift;
    if (!wordSlot(w, index, 4, slot, shift)) return nullptr;
    return reinterpret_cast<PVOID>(*slot);
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    if (index == QWL_STYLE) {
        // Visibility and enabling change only through their own calls.
        w->style = (ul & ~(WS_VISIBLE | WS_DISABLED)) | (w->style & (WS_VISIBLE | WS_DISABLED));
        return TRUE;
    }
    uintptr_t* slot;
    unsigned shift;
    if (!wordSlot(w, index, 4, slot, shift)) return FALSE;
    *slot = ul;
    return TRUE;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index)
{
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    switch (index) {
    case QWL_STYLE:
        return w->style;
    case QWL_HMQ:
        return currentHab() ? 1 : 0;
    case QWS_ID:
        return w->id;
    }
    uintptr_t* slot;
    unsigned shift;
    if (!wordSlot(w, index, 4, slot, shift)) return 0;
    return static_cast<ULONG>(*slot);
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    if (index == QWS_ID) {
        w->id = us;
        return TRUE;
    }
    uintptr_t* slot;
    unsigned shift;
    if (index % 2 || !wordSlot(w, index, 2, slot, shift)) return FALSE;
    *slot = (*slot & ~(uintptr_t(0xFFFF) << shift)) | (uintptr_t(us) << shift);
    return TRUE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index)
{
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    if (index == QWS_ID) return static_cast<USHORT>(w->id);
    uintptr_t* slot;
    unsigned shift;
    if (index % 2 || !wordSlot(w, index, 2, slot, shift)) return 0;
    return static_cast<USHORT>(*slot >> shift);
}

// --- text ---------------------------------------------------------------------------------------------

bool pmwin::textFromWindowParams(const WNDPARAMS* wp, std::string& text)
{
    if (!wp) return false;
    if (wp->fsStatus & WPM_TEXT)
        text = wp->pszText ? std::string(wp->pszText, strnlen(wp->pszText, wp->cchText)) : std::string();
    return true;
}

size_t pmwin::utf8PrefixLength(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes) return text.size();
    auto continues = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    // A character takes at most four bytes, so at most three are given back.
    size_t n = maxBytes;
    while (n > 0 && maxBytes - n < 3 && continues(n)) --n;
    return continues(n) ? maxBytes : n;
}

MRESULT pmwin::queryTextParams(const std::string& text, WNDPARAMS* wp)
{
    if (!wp) return MRFROMLONG(FALSE);
    if (wp->fsStatus & WPM_TEXT) {
        if (!wp->pszText || wp->cchText == 0) {
            wp->cchText = 0;
        } else {
            const size_t n = utf8PrefixLength(text, wp->cchText - 1);
            std::memcpy(wp->pszText, text.data(), n);
            wp->pszText[n] = '\0';
            wp->cchText = ULONG(n);
        }
    } else if (wp->fsStatus & WPM_CCHTEXT) {
        wp->cchText = ULONG(text.size());
    }
    return MRFROMLONG(TRUE);
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    WNDPARAMS wp = {};
    wp.fsStatus = WPM_TEXT;
    wp.pszText = const_cast<PSZ>(pszText ? pszText : "");
    wp.cchText = static_cast<ULONG>(std::strlen(wp.pszText));
    return callProc(w, WM_SETWINDOWPARAMS, MPFROMP(&wp), MPVOID) ? TRUE : FALSE;
}

LONG WinQueryWindowTextLength(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    WNDPARAMS wp = {};
    wp.fsStatus = WPM_CCHTEXT;
    callProc(w, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), MPVOID);
    return static_cast<LONG>(wp.cchText);
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PSZ pchBuffer)
{
    if (!pchBuffer || cchBufferMax <= 0) return 0;
    pchBuffer[0] = '\0';
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    WNDPARAMS wp = {};
    wp.fsStatus = WPM_TEXT;
    wp.cchText = static_cast<ULONG>(cchBufferMax);
    wp.pszText = pchBuffer;
    callProc(w, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), MPVOID);
    pchBuffer[cchBufferMax - 1] = '\0';
    return static_cast<LONG>(std::strlen(pchBuffer));
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSetWindowText(item, pszText) : FALSE;
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer)
{
    if (pchBuffer && cchBufferMax > 0) pchBuffer[0] = '\0';
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? static_cast<ULONG>(WinQueryWindowText(item, cchBufferMax, pchBuffer)) : 0;
}
