// Accelerator tables: loaded from resources, set on a frame as Qt shortcuts
// that post the command, and the keys that reach the frame without one.
#include <QShortcut>

#include <map>

#include "platform/win/WinCore.h"
#include "platform/win/WinFrame.h"
#include "platform/win/WinKeys.h"

namespace pmwin {
namespace {

struct AccelTable {
    std::vector<ACCEL> keys;
};

struct AccelTables {
    std::map<HACCEL, AccelTable> live;
    HACCEL next = 0x00400001;
};

AccelTables& accelTables()
{
    static AccelTables t;
    return t;
}

Qt::KeyboardModifiers accelModifiers(USHORT fs)
{
    Qt::KeyboardModifiers m;
    if (fs & AF_SHIFT) m |= Qt::ShiftModifier;
    if (fs & AF_CONTROL) m |= Qt::ControlModifier;
    if (fs & AF_ALT) m |= Qt::AltModifier;
    return m;
}

// The Qt key of an accelerator entry, 0 for what Qt cannot express.
int qtKeyOfAccel(const ACCEL& a)
{
    if (a.fs & AF_VIRTUALKEY) return qtKeyOfVirtualKey(a.key);
    if (a.fs & AF_CHAR) {
        QChar c(a.key);
        return c.isLetter() ? c.toUpper().unicode() : c.unicode();
    }
    return 0;
}

void postAccelCommand(HWND hwndFrame, const ACCEL& a)
{
    ULONG msg = (a.fs & AF_HELP) ? WM_HELP : (a.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
    WinPostMsg(hwndFrame, msg, MPFROMSHORT(a.cmd), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
}

void installShortcuts(Window* frame, FrameData* fd)
{
    for (auto& s : fd->shortcuts) delete s.data();
    fd->shortcuts.clear();
    auto it = accelTables().live.find(fd->accel);
    if (!frame->widget || it == accelTables().live.end()) return;
    HWND hwnd = frame->hwnd;
    for (const ACCEL& a : it->second.keys) {
        int key = qtKeyOfAccel(a);
        if (!key) continue;
        auto* sc = new QShortcut(QKeySequence(QKeyCombination(accelModifiers(a.fs), Qt::Key(key))), frame->widget);
        sc->setContext(Qt::WindowShortcut);
        ACCEL entry = a;
        QObject::connect(sc, &QShortcut::activated, [hwnd, entry] { postAccelCommand(hwnd, entry); });
        fd->shortcuts.emplace_back(sc);
    }
}

}  // namespace

bool frameKey(Window* frame, int qtKey, Qt::KeyboardModifiers mods)
{
    FrameData* fd = frameData(frame);
    if (!fd) return false;
    mods &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    auto it = accelTables().live.find(fd->accel);
    if (it != accelTables().live.end()) {
        for (const ACCEL& a : it->second.keys) {
            if (qtKeyOfAccel(a) != qtKey || accelModifiers(a.fs) != mods) continue;
            postAccelCommand(frame->hwnd, a);
            return true;
        }
    }
    // F1 is the desktop's own help key.
    if (qtKey == Qt::Key_F1 && mods == Qt::NoModifier) {
        WinPostMsg(frame->hwnd, WM_HELP, MPVOID, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
    }
    return false;
}

}  // namespace pmwin

using namespace pmwin;

HACCEL WinLoadAccelTable(HAB, HMODULE hmod, ULONG idAccelTable)
{
    const RESMODULE* res = moduleResources(hmod);
    for (ULONG i = 0; res && i < res->cAccelTables; ++i) {
        const RESACCELTABLE& t = res->accelTables[i];
        if (t.id != idAccelTable) continue;
        HACCEL h = accelTables().next++;
        accelTables().live[h].keys.assign(t.keys, t.keys + t.cKeys);
        return h;
    }
    setLastError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
}

BOOL WinSetAccelTable(HAB, HACCEL haccel, HWND hwndFrame)
{
    Window* w = findWindow(hwndFrame);
    FrameData* fd = frameData(w);
    if (!fd) return FALSE;
    if (haccel && !accelTables().live.count(haccel)) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    fd->accel = haccel;
    installShortcuts(w, fd);
    return TRUE;
}

BOOL WinDestroyAccelTable(HACCEL haccel)
{
    return accelTables().live.erase(haccel) ? TRUE : FALSE;
}
