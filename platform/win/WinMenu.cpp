// Menus: WC_MENU windows built from menu templates and shown as Qt pop-up
// menus that never block the message loop.
#include "platform/win/WinMenu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cstring>

#include "platform/win/WinCore.h"
#include "platform/win/WinText.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

struct MenuItemData {
    SHORT id;
    std::string text;  // the template's text as it stands, translated
    USHORT afStyle;
    USHORT afAttribute;
    HWND hwndSubMenu;
    QPointer<QAction> action;
};

struct MenuData : WindowExtension {
    QPointer<QMenu> qmenu;
    std::vector<MenuItemData> items;
    HWND root = NULLHANDLE;        // the menu that was popped up, for submenus
    HWND popupOwner = NULLHANDLE;  // where commands go while it is open
    bool open = false;
    ~MenuData() override
    {
        QMenu* m = qmenu.data();
        if (!m) return;
        m->hide();
        if (procDepth() == 0)
            delete m;
        else
            buryWidget(m);
    }
};

PFNMENUHOOK& popupHook()
{
    static PFNMENUHOOK hook = nullptr;
    return hook;
}

MenuData* menuData(HWND hwnd)
{
    Window* w = findWindow(hwnd, false);
    return isClass(w, WC_MENU) ? dynamic_cast<MenuData*>(w->ext.get()) : nullptr;
}

// Takes a template text, returns Qt's form: "~" marks the mnemonic, a
// literal "&" is doubled; the text after "\t" stays the shortcut label.
QString qtMenuText(const std::string& text)
{
    QString out;
    for (QChar c : QString::fromUtf8(text.c_str())) {
        if (c == u'~')
            out += u'&';
        else if (c == u'&')
            out += QStringLiteral("&&");
        else
            out += c;
    }
    return out;
}

HWND commandOwner(HWND hwndRoot)
{
    MenuData* md = menuData(hwndRoot);
    if (md && md->popupOwner) return md->popupOwner;
    return WinQueryWindow(hwndRoot, QW_OWNER);
}

// Tells the owner that the menu closed, once per opening.
void endMenu(HWND hwndRoot)
{
    MenuData* md = menuData(hwndRoot);
    if (!md || !md->open) return;
    md->open = false;
    HWND owner = commandOwner(hwndRoot);
    USHORT id = static_cast<USHORT>(WinQueryWindowUShort(hwndRoot, QWS_ID));
    WinSendMsg(owner, WM_MENUEND, MPFROMSHORT(id), MPFROMHWND(hwndRoot));
}

const MenuItemData* findItem(HWND hwndMenu, SHORT id, bool deep, HWND* pOwnerMenu = nullptr);

// Qt turns the check mark of a checkable item when it is chosen; in PM
// only the owner does, with MM_SETITEMATTR.
void keepCheckMark(HWND hwndRoot, SHORT id)
{
    const MenuItemData* item = findItem(hwndRoot, id, true);
    if (item && item->action && item->action->isCheckable())
        item->action->setChecked((item->afAttribute & MIA_CHECKED) != 0);
}

void chooseItem(HWND hwndRoot, SHORT id, bool help)
{
    keepCheckMark(hwndRoot, id);
    HWND owner = commandOwner(hwndRoot);
    endMenu(hwndRoot);
    WinPostMsg(owner, help ? WM_HELP : WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

HWND createMenuWindow(HWND hwndParent, HWND hwndOwner, ULONG id)
{
    return WinCreateWindow(hwndParent, WC_MENU, nullptr, 0, 0, 0, 0, 0, hwndOwner, HWND_TOP, id, nullptr, nullptr);
}

void showAttributes(const MenuItemData& item)
{
    if (!item.action) return;
    item.action->setEnabled(!(item.afAttribute & MIA_DISABLED));
    // An item once checked keeps the room for its mark, as PM's items do.
    if (item.afAttribute & MIA_CHECKED) item.action->setCheckable(true);
    if (item.action->isCheckable()) item.action->setChecked((item.afAttribute & MIA_CHECKED) != 0);
}

void buildMenu(HWND hwndMenu, HWND hwndRoot, const RESMENUITEM* items, ULONG cItems)
{
    MenuData* md = menuData(hwndMenu);
    md->root = hwndRoot;
    for (ULONG i = 0; i < cItems; ++i) {
        const RESMENUITEM& it = items[i];
        MenuItemData item{it.id, it.text ? translatedText(it.text) : "", it.afStyle, it.afAttribute, NULLHANDLE, nullptr};
        if (it.afStyle & MIS_SEPARATOR) {
            item.action = md->qmenu->addSeparator();
        } else if ((it.afStyle & MIS_SUBMENU) && it.submenu) {
            item.hwndSubMenu = createMenuWindow(hwndMenu, hwndMenu, static_cast<USHORT>(it.id));
            buildMenu(item.hwndSubMenu, hwndRoot, it.submenu, it.cSubmenu);
            item.action = md->qmenu->addMenu(menuData(item.hwndSubMenu)->qmenu);
            item.action->setText(qtMenuText(item.text));
        } else {
            item.action = md->qmenu->addAction(qtMenuText(item.text));
            SHORT id = it.id;
            bool help = it.afStyle & MIS_HELP;
            QObject::connect(item.action, &QAction::triggered, [hwndRoot, id, help] { chooseItem(hwndRoot, id, help); });
        }
        md->items.push_back(std::move(item));
        showAttributes(md->items.back());
    }
}

// The item with id in this menu, or in its submenus when deep is set.
const MenuItemData* findItem(HWND hwndMenu, SHORT id, bool deep, HWND* pOwnerMenu)
{
    MenuData* md = menuData(hwndMenu);
    if (!md) return nullptr;
    for (const MenuItemData& item : md->items)
        if (item.id == id && !(item.afStyle & MIS_SEPARATOR)) {
            if (pOwnerMenu) *pOwnerMenu = hwndMenu;
            return &item;
        }
    if (!deep) return nullptr;
    for (const MenuItemData& item : md->items)
        if (item.hwndSubMenu)
            if (const MenuItemData* found = findItem(item.hwndSubMenu, id, true, pOwnerMenu)) return found;
    return nullptr;
}

LONG itemPosition(HWND hwndMenu, const MenuItemData* item)
{
    MenuData* md = menuData(hwndMenu);
    return md ? static_cast<LONG>(item - md->items.data()) : MIT_ERROR;
}

MRESULT queryItemText(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const MenuItemData* item = findItem(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)), true);
    USHORT cchMax = SHORT2FROMMP(mp1);
    PSZ buf = static_cast<PSZ>(PVOIDFROMMP(mp2));
    if (buf && cchMax) buf[0] = '\0';
    if (!item || !buf || !cchMax) return MRFROMSHORT(0);
    size_t n = std::min<size_t>(item->text.size(), cchMax - 1u);
    std::memcpy(buf, item->text.data(), n);
    buf[n] = '\0';
    return MRFROMSHORT(n);
}

MRESULT queryItem(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    HWND inMenu = NULLHANDLE;
    const MenuItemData* item = findItem(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)), SHORT2FROMMP(mp1), &inMenu);
    auto* mi = static_cast<MENUITEM*>(PVOIDFROMMP(mp2));
    if (!item || !mi) return MRFROMSHORT(FALSE);
    mi->iPosition = static_cast<SHORT>(itemPosition(inMenu, item));
    mi->afStyle = item->afStyle;
    mi->afAttribute = item->afAttribute;
    mi->id = static_cast<USHORT>(item->id);
    mi->hwndSubMenu = item->hwndSubMenu;
    mi->hItem = 0;
    return MRFROMSHORT(TRUE);
}

// A text item or a separator at iPosition (MIT_END: after the last); its
// command goes where the template's items send theirs.
MRESULT insertItem(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    MenuData* md = menuData(hwnd);
    const auto* mi = static_cast<const MENUITEM*>(PVOIDFROMMP(mp1));
    if (!md || !mi || (mi->afStyle & MIS_SUBMENU)) return MRFROMSHORT(MIT_ERROR);
    const size_t at = mi->iPosition < 0 ? md->items.size() : std::min<size_t>(mi->iPosition, md->items.size());
    const auto pszText = static_cast<PCSZ>(PVOIDFROMMP(mp2));
    MenuItemData item{static_cast<SHORT>(mi->id), pszText ? pszText : "", mi->afStyle, mi->afAttribute, NULLHANDLE,
                      nullptr};
    QAction* before = at < md->items.size() ? md->items[at].action.data() : nullptr;
    if (mi->afStyle & MIS_SEPARATOR) {
        item.action = md->qmenu->insertSeparator(before);
    } else {
        item.action = new QAction(qtMenuText(item.text), md->qmenu);
        md->qmenu->insertAction(before, item.action);
        const HWND hwndRoot = md->root;
        const SHORT id = item.id;
        const bool help = mi->afStyle & MIS_HELP;
        QObject::connect(item.action, &QAction::triggered, [hwndRoot, id, help] { chooseItem(hwndRoot, id, help); });
    }
    if (mi->afAttribute & MIA_DISABLED) item.action->setEnabled(false);
    md->items.insert(md->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return MRFROMSHORT(at);
}

MRESULT deleteItem(HWND hwnd, MPARAM mp1)
{
    HWND inMenu = NULLHANDLE;
    const MenuItemData* item = findItem(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)), SHORT2FROMMP(mp1), &inMenu);
    MenuData* md = menuData(item ? inMenu : hwnd);
    if (!md) return MRFROMSHORT(0);
    if (!item || item->hwndSubMenu) return MRFROMSHORT(md->items.size());
    auto it = md->items.begin() + itemPosition(inMenu, item);
    delete it->action.data();
    md->items.erase(it);
    return MRFROMSHORT(md->items.size());
}

MRESULT queryItemAttr(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const MenuItemData* item = findItem(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)), SHORT2FROMMP(mp1));
    return MRFROMSHORT(item ? item->afAttribute & SHORT1FROMMP(mp2) : 0);
}

MRESULT setItemAttr(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    auto* item = const_cast<MenuItemData*>(findItem(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)), SHORT2FROMMP(mp1)));
    if (!item) return MRFROMSHORT(FALSE);
    const USHORT mask = SHORT1FROMMP(mp2);
    item->afAttribute = static_cast<USHORT>((item->afAttribute & ~mask) | (SHORT2FROMMP(mp2) & mask));
    showAttributes(*item);
    return MRFROMSHORT(TRUE);
}

MRESULT EXPENTRY MenuWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    MenuData* md = menuData(hwnd);
    switch (msg) {
    case WM_CREATE: {
        Window* w = findWindow(hwnd, false);
        auto data = std::make_unique<MenuData>();
        data->qmenu = new QMenu;
        data->root = hwnd;
        w->ext = std::move(data);
        return 0;
    }
    case MM_QUERYITEMCOUNT:
        return MRFROMSHORT(md ? md->items.size() : 0);
    case MM_ITEMIDFROMPOSITION: {
        SHORT pos = static_cast<SHORT>(SHORT1FROMMP(mp1));
        if (!md || pos < 0 || size_t(pos) >= md->items.size()) return MRFROMSHORT(MIT_ERROR);
        return MRFROMSHORT(md->items[pos].id);
    }
    case MM_QUERYITEMTEXT:
        return queryItemText(hwnd, mp1, mp2);
    case MM_QUERYITEM:
        return queryItem(hwnd, mp1, mp2);
    case MM_INSERTITEM:
        return insertItem(hwnd, mp1, mp2);
    case MM_DELETEITEM:
        return deleteItem(hwnd, mp1);
    case MM_QUERYITEMATTR:
        return queryItemAttr(hwnd, mp1, mp2);
    case MM_SETITEMATTR:
        return setItemAttr(hwnd, mp1, mp2);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void registerMenuClass() { registerBuiltinClass(WC_MENU, MenuWndProc, 0, 4, ClassKind::Widgetless); }

QMenu* menuOf(HWND hwndMenu)
{
    MenuData* md = menuData(hwndMenu);
    return md ? md->qmenu.data() : nullptr;
}

}  // namespace pmwin

using namespace pmwin;

PFNMENUHOOK WinSetPopupMenuHook(PFNMENUHOOK pfn)
{
    PFNMENUHOOK old = popupHook();
    popupHook() = pfn;
    return old;
}

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu)
{
    const RESMODULE* res = moduleResources(hmod);
    const RESMENU* menu = nullptr;
    for (ULONG i = 0; res && i < res->cMenus; ++i)
        if (res->menus[i].id == idMenu) menu = &res->menus[i];
    if (!menu) {
        setLastError(PMERR_RESOURCE_NOT_FOUND);
        return NULLHANDLE;
    }
    HWND parent = isPseudoParent(hwndFrame) || findWindow(hwndFrame, false) ? hwndFrame : HWND_DESKTOP;
    HWND hwndMenu = createMenuWindow(parent, parent, idMenu);
    if (!hwndMenu) return NULLHANDLE;
    buildMenu(hwndMenu, hwndMenu, menu->items, menu->cItems);
    QObject::connect(menuData(hwndMenu)->qmenu, &QMenu::aboutToHide, [hwndMenu] { endMenu(hwndMenu); });
    return hwndMenu;
}

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs)
{
    MenuData* md = menuData(hwndMenu);
    if (!md) {
        setLastError(PMERR_INVALID_HWND);
        return FALSE;
    }
    POINTL pt = {x, y};
    if (!WinMapWindowPoints(hwndParent, HWND_DESKTOP, &pt, 1)) return FALSE;
    md->popupOwner = findWindow(hwndOwner, false) ? hwndOwner : NULLHANDLE;
    md->open = true;
    if (popupHook() && popupHook()(hwndMenu, hwndOwner, pt.x, pt.y)) return TRUE;
    QAction* at = nullptr;
    if (idItem && (fs & (PU_POSITIONONITEM | PU_SELECTITEM)))
        if (const MenuItemData* item = findItem(hwndMenu, static_cast<SHORT>(idItem), false)) at = item->action;
    // popup(), never exec(): the message loop and the timers go on.
    md->qmenu->popup(desktopPointToQt(pt.x, pt.y), (fs & PU_POSITIONONITEM) ? at : nullptr);
    if (at && (fs & PU_SELECTITEM)) md->qmenu->setActiveAction(at);
    return TRUE;
}

BOOL WinCheckMenuItem(HWND hwndMenu, USHORT id, BOOL fCheck)
{
    return LONGFROMMR(WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                                 MPFROM2SHORT(MIA_CHECKED, fCheck ? MIA_CHECKED : 0))) != 0;
}

BOOL WinEnableMenuItem(HWND hwndMenu, USHORT id, BOOL fEnable)
{
    return LONGFROMMR(WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                                 MPFROM2SHORT(MIA_DISABLED, fEnable ? 0 : MIA_DISABLED))) != 0;
}

BOOL WinIsMenuItemChecked(HWND hwndMenu, USHORT id)
{
    return LONGFROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_CHECKED))) != 0;
}

BOOL WinIsMenuItemEnabled(HWND hwndMenu, USHORT id)
{
    return LONGFROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED))) == 0;
}
