// Module resources: binding, strings, pointers (icons) and the libraries the
// program may load.
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "platform/win/controls/ControlRegistry.h"
#include "platform/win/WinCore.h"

namespace pmwin {
namespace {

std::map<HMODULE, const RESMODULE*>& modules()
{
    static std::map<HMODULE, const RESMODULE*> m;
    return m;
}

struct PointerTable {
    std::map<HPOINTER, QIcon> icons;
    HPOINTER next = 0x00100001;
};

PointerTable& pointers()
{
    static PointerTable t;
    return t;
}

const RESPOINTER* findPointer(HMODULE hmod, ULONG id)
{
    const RESMODULE* res = moduleResources(hmod);
    if (!res) return nullptr;
    for (ULONG i = 0; i < res->cPointers; ++i)
        if (res->pointers[i].id == id) return &res->pointers[i];
    return nullptr;
}

// --- libraries ------------------------------------------------------------------------

struct LoadedLibrary {
    const LibraryStart* lib;
    int refs;
};

std::map<HLIB, LoadedLibrary>& loadedLibraries()
{
    static std::map<HLIB, LoadedLibrary> m;
    return m;
}

// Takes a library name with or without path and extension, returns its bare
// upper-case name ("c:\os2\dll\wpconfig.dll" -> "WPCONFIG").
std::string bareLibraryName(PCSZ pszLibName)
{
    std::string name = pszLibName;
    size_t slash = name.find_last_of("/\\:");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name;
}

}  // namespace

const RESMODULE* moduleResources(HMODULE hmod)
{
    auto it = modules().find(hmod);
    return it == modules().end() ? nullptr : it->second;
}

const RESDIALOG* findDialog(HMODULE hmod, ULONG id)
{
    const RESMODULE* res = moduleResources(hmod);
    if (!res) return nullptr;
    for (ULONG i = 0; i < res->cDialogs; ++i)
        if (res->dialogs[i].id == id) return &res->dialogs[i];
    return nullptr;
}

const RESHELPTABLE* findHelpTable(HMODULE hmod, ULONG id)
{
    const RESMODULE* res = moduleResources(hmod);
    if (!res) return nullptr;
    for (ULONG i = 0; i < res->cHelpTables; ++i)
        if (res->helpTables[i].id == id) return &res->helpTables[i];
    return nullptr;
}

QIcon iconOf(HPOINTER hptr)
{
    auto it = pointers().icons.find(hptr);
    return it == pointers().icons.end() ? QIcon() : it->second;
}

void releaseAllResources()
{
    pointers().icons.clear();
    loadedLibraries().clear();
}

}  // namespace pmwin

using namespace pmwin;

BOOL WinBindModuleResources(HMODULE hmod, const RESMODULE* pres)
{
    if (pres)
        modules()[hmod] = pres;
    else
        modules().erase(hmod);
    return TRUE;
}

LONG WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer)
{
    if (!pchBuffer || cchMax <= 0) return 0;
    pchBuffer[0] = '\0';
    const RESMODULE* res = moduleResources(hmod);
    for (ULONG i = 0; res && i < res->cStrings; ++i) {
        if (res->strings[i].id != id || !res->strings[i].text) continue;
        size_t n = std::min<size_t>(std::strlen(res->strings[i].text), size_t(cchMax - 1));
        std::memcpy(pchBuffer, res->strings[i].text, n);
        pchBuffer[n] = '\0';
        return static_cast<LONG>(n);
    }
    setLastError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
}

HPOINTER WinLoadPointer(HWND, HMODULE hmod, ULONG idres)
{
    const RESPOINTER* ptr = findPointer(hmod, idres);
    if (!ptr || !QCoreApplication::instance()) {
        setLastError(PMERR_RESOURCE_NOT_FOUND);
        return NULLHANDLE;
    }
    QIcon icon;
    for (ULONG i = 0; i < ptr->cImages; ++i) {
        QPixmap pm;
        if (pm.loadFromData(ptr->images[i].png, static_cast<uint>(ptr->images[i].cb), "PNG")) icon.addPixmap(pm);
    }
    if (icon.isNull()) {
        setLastError(PMERR_RESOURCE_NOT_FOUND);
        return NULLHANDLE;
    }
    HPOINTER h = pointers().next++;
    pointers().icons[h] = icon;
    return h;
}

BOOL WinDestroyPointer(HPOINTER hptr)
{
    if (!pointers().icons.erase(hptr)) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    return TRUE;
}

HLIB WinLoadLibrary(HAB, PCSZ pszLibName)
{
    if (!pszLibName) return NULLHANDLE;
    std::string name = bareLibraryName(pszLibName);
    const std::span<const LibraryStart> libraries = knownLibraries();
    for (const LibraryStart& lib : libraries) {
        if (name != lib.name) continue;
        auto& loaded = loadedLibraries();
        for (auto& [h, l] : loaded)
            if (l.lib == &lib) {
                ++l.refs;
                return h;
            }
        HLIB h = 0x00200001 + static_cast<HLIB>(&lib - libraries.data());
        loaded[h] = {&lib, 1};
        if (lib.start) lib.start();
        return h;
    }
    setLastError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
}

BOOL WinDeleteLibrary(HAB, HLIB libhandle)
{
    auto& loaded = loadedLibraries();
    auto it = loaded.find(libhandle);
    if (it == loaded.end()) return FALSE;
    if (--it->second.refs == 0) loaded.erase(it);
    return TRUE;
}
