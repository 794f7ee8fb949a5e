// The help manager: a help instance is an object window holding the title,
// the library and the help table; it shows panels of the HTML library in its
// help window and serves F1 on the frames associated with it.
#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/help/HelpLibrary.h"
#include "platform/help/HelpWindow.h"
#include "platform/help/pmhelp.h"
#include "platform/win/WinInternal.h"
#include "platform/win/WinText.h"
#include "platform/win/pmext.h"

namespace pmwin {

namespace {

constexpr PCSZ HELP_INSTANCE_CLASS = "PMHelpInstance";
constexpr const char* F1_SHORTCUT_NAME = "pmHelpKey";

struct HelpInstance {
    std::string title;
    std::string library;
    std::vector<std::string> panelAnchors;
    std::vector<RESHELPITEM> table;
    std::vector<HWND> frames;
    HWND window = NULLHANDLE;
    ULONG lastPanel = 0;
};

std::unordered_map<HWND, std::unique_ptr<HelpInstance>>& instances()
{
    static std::unordered_map<HWND, std::unique_ptr<HelpInstance>> table;
    return table;
}

HelpInstance* instanceOf(HWND hwnd)
{
    auto it = instances().find(hwnd);
    return it == instances().end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------
// Setting up: the help table and the library

// PM passes a table resource as its id in the low word under 0xFFFF.
bool isResourceId(const void* p)
{
    // MAKEULONG(id, 0xFFFF) reaches here as is or sign-extended, as a program
    // writing (PHELPTABLE)MAKELONG(id, 0xFFFF) makes it.
    const uintptr_t v = reinterpret_cast<uintptr_t>(p);
    const uintptr_t high = v >> 32;
    return (high == 0 || high == (UINTPTR_MAX >> 32)) && HIUSHORT(ULONG(v)) == 0xFFFF;
}

// Takes HELPINIT's table (address, resource id or none) and returns its
// entries; FALSE when a resource id names no table.
bool loadHelpTable(const HELPINIT& init, std::vector<RESHELPITEM>& items)
{
    items.clear();
    const void* p = init.phtHelpTable;
    if (!p) return true;
    if (isResourceId(p)) {
        const RESHELPTABLE* table =
            findHelpTable(init.hmodHelpTableModule, LOUSHORT(ULONG(reinterpret_cast<uintptr_t>(p))));
        if (!table) return false;
        items.assign(table->items, table->items + table->cItems);
        return true;
    }
    for (const HELPTABLE* entry = init.phtHelpTable; entry->idAppWindow; ++entry)
        items.push_back({entry->idAppWindow, 0, entry->idExtPanel});
    return true;
}

std::string readFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// ---------------------------------------------------------------------------
// Showing panels

MRESULT showAnchor(HelpInstance& help, const std::string& anchor)
{
    if (!help.window || !WinIsWindow(currentHab(), help.window)) help.window = createHelpWindow(help.title.c_str());
    if (!help.window) return MRFROMLONG(HMERR_INVALID_HELP_INSTANCE_HDL);
    showHelpDocument(help.window, help.library, anchor);
    return 0;
}

MRESULT showPanel(HelpInstance& help, ULONG panel)
{
    MRESULT result = showAnchor(help, anchorForPanel(help.panelAnchors, panel));
    if (!result) help.lastPanel = panel;
    return result;
}

// The extended help of the active frame's entry, else of the first entry.
MRESULT showExtendedHelp(HelpInstance& help)
{
    if (help.table.empty()) return MRFROMLONG(HMERR_HELPITEM_NOT_FOUND);
    std::vector<HWND> candidates;
    if (QWidget* active = QApplication::activeWindow()) candidates.push_back(topFrameOf(windowOf(active)));
    candidates.insert(candidates.end(), help.frames.begin(), help.frames.end());
    for (HWND frame : candidates) {
        if (!frame || !WinIsWindow(currentHab(), frame)) continue;
        const USHORT id = WinQueryWindowUShort(frame, QWS_ID);
        for (const RESHELPITEM& item : help.table)
            if (item.idAppWindow == id) return showPanel(help, item.idExtPanel);
    }
    return showPanel(help, help.table.front().idExtPanel);
}

MRESULT displayHelp(HelpInstance& help, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp2) == HM_PANELNAME) {
        const char* name = static_cast<const char*>(PVOIDFROMMP(mp1));
        return name ? showAnchor(help, name) : MRFROMLONG(HMERR_HELPITEM_NOT_FOUND);
    }
    return showPanel(help, SHORT1FROMMP(mp1));
}

MRESULT dismissWindow(HelpInstance& help)
{
    if (help.window) WinShowWindow(help.window, FALSE);
    return 0;
}

// ---------------------------------------------------------------------------
// F1 on associated frames

void addHelpKey(HWND hwndFrame)
{
    QWidget* w = widgetOf(hwndFrame);
    if (!w || w->findChild<QShortcut*>(QLatin1String(F1_SHORTCUT_NAME), Qt::FindDirectChildrenOnly)) return;
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), w);
    key->setObjectName(QLatin1String(F1_SHORTCUT_NAME));
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, w, [hwndFrame] {
        WinPostMsg(hwndFrame, WM_HELP, MPVOID, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    });
}

void removeHelpKey(HWND hwndFrame)
{
    if (QWidget* w = widgetOf(hwndFrame))
        delete w->findChild<QShortcut*>(QLatin1String(F1_SHORTCUT_NAME), Qt::FindDirectChildrenOnly);
}

void dissociate(HWND hwndFrame)
{
    removeHelpKey(hwndFrame);
    setAssociatedHelp(hwndFrame, NULLHANDLE);
}

void destroyInstance(HWND hwnd)
{
    auto it = instances().find(hwnd);
    if (it == instances().end()) return;
    std::unique_ptr<HelpInstance> help = std::move(it->second);
    instances().erase(it);
    for (HWND frame : help->frames)
        if (associatedHelp(frame) == hwnd) dissociate(frame);
    if (help->window) WinDestroyWindow(help->window);
}

MRESULT EXPENTRY HelpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HelpInstance* help = instanceOf(hwnd);
    if (!help) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case HM_EXT_HELP: return showExtendedHelp(*help);
    case HM_DISPLAY_HELP: return displayHelp(*help, mp1, mp2);
    case HM_DISMISS_WINDOW: return dismissWindow(*help);
    case WM_DESTROY:
        destroyInstance(hwnd);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

HWND createHelpInstance(HAB hab, HELPINIT& init)
{
    auto help = std::make_unique<HelpInstance>();
    if (!loadHelpTable(init, help->table)) {
        init.ulReturnCode = HMERR_HELPTABLE_UNDEFINE;
        return NULLHANDLE;
    }
    help->library = findHelpLibrary(init.pszHelpLibraryName ? init.pszHelpLibraryName : "", helpSearchDirs(),
                                    pmwin::interfaceLanguages());
    if (help->library.empty()) {
        init.ulReturnCode = HMERR_OPEN_LIB_FILE;
        return NULLHANDLE;
    }
    help->panelAnchors = panelAnchorsOf(readFile(help->library));
    help->title = init.pszHelpWindowTitle ? init.pszHelpWindowTitle : pmwin::translatedText(N_("Help"));

    WinRegisterClass(hab, HELP_INSTANCE_CLASS, HelpInstanceProc, 0, 0);
    const HWND hwnd = WinCreateWindow(HWND_OBJECT, HELP_INSTANCE_CLASS, nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP,
                                      0, nullptr, nullptr);
    if (!hwnd) {
        init.ulReturnCode = HMERR_INVALID_HELP_INSTANCE_HDL;
        return NULLHANDLE;
    }
    instances()[hwnd] = std::move(help);
    init.ulReturnCode = 0;
    return hwnd;
}

}  // namespace

}  // namespace pmwin

using namespace pmwin;

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure)
{
    if (!phinitHMInitStructure) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return NULLHANDLE;
    }
    try {
        return createHelpInstance(hab, *phinitHMInitStructure);
    } catch (...) {
        phinitHMInitStructure->ulReturnCode = HMERR_INVALID_HELP_INSTANCE_HDL;
        return NULLHANDLE;
    }
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp)
{
    if (!hwndApp || !WinIsWindow(currentHab(), hwndApp)) {
        setLastError(PMERR_INVALID_HWND);
        return FALSE;
    }
    try {
        if (!hwndHelpInstance) {
            dissociate(hwndApp);
            return TRUE;
        }
        HelpInstance* help = instanceOf(hwndHelpInstance);
        if (!help) {
            setLastError(PMERR_INVALID_HWND);
            return FALSE;
        }
        setAssociatedHelp(hwndApp, hwndHelpInstance);
        if (std::find(help->frames.begin(), help->frames.end(), hwndApp) == help->frames.end())
            help->frames.push_back(hwndApp);
        addHelpKey(hwndApp);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance)
{
    if (!instanceOf(hwndHelpInstance)) {
        setLastError(PMERR_INVALID_HWND);
        return FALSE;
    }
    const BOOL destroyed = WinDestroyWindow(hwndHelpInstance);
    destroyInstance(hwndHelpInstance);
    return destroyed;
}

HWND WinQueryHelpWindow(HWND hwndHelpInstance)
{
    const HelpInstance* help = instanceOf(hwndHelpInstance);
    return help && help->window && WinIsWindow(currentHab(), help->window) ? help->window : NULLHANDLE;
}

ULONG WinQueryHelpPanel(HWND hwndHelpInstance)
{
    const HelpInstance* help = instanceOf(hwndHelpInstance);
    return help ? help->lastPanel : 0;
}
