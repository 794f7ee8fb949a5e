// Module resources: binding, strings, pointers (icons) and the libraries the
// program may load.
#include <QCoreApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/controls/ControlRegistry.h"
#include "platform/win/WinCore.h"
#include "platform/win/WinText.h"

namespace pmwin {
namespace {

std::map<HMODULE, const RESMODULE*>& modules()
{
    static std::map<HMODULE, const RESMODULE*> m;
    return m;
}

// A pointer's images at their own sizes. Qt's own icon engine keeps every
// pixmap it hands out in the global pixmap cache, whose flush timer then
// wakes an idle program half a minute after the window icon was set; this
// one keeps the few sizes asked for itself. Other modes than normal (a
// disabled button's icon) are left to Qt's engine.
class PointerIconEngine : public QIconEngine {
public:
    explicit PointerIconEngine(std::vector<QPixmap> images) : images_(std::move(images))
    {
        for (const QPixmap& pm : images_) generated_.addPixmap(pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal) return generated_.pixmap(size, mode, state);
        const auto key = std::make_pair(size.width(), size.height());
        auto it = scaled_.find(key);
        if (it == scaled_.end()) it = scaled_.emplace(key, Scaled(size)).first;
        return it->second;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap pm = pixmap(rect.size(), mode, state);
        const QSize shown = pm.size().boundedTo(rect.size());
        const QPoint at(rect.x() + (rect.width() - shown.width()) / 2, rect.y() + (rect.height() - shown.height()) / 2);
        painter->drawPixmap(QRect(at, shown), pm);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return Best(size).size().boundedTo(size); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const QPixmap& pm : images_) sizes.append(pm.size());
        return sizes;
    }
    bool isNull() override { return images_.empty(); }
    QIconEngine* clone() const override { return new PointerIconEngine(images_); }

private:
    // The smallest image that covers the size, else the largest.
    const QPixmap& Best(const QSize& size) const
    {
        const QPixmap* best = &images_.front();
        for (const QPixmap& pm : images_) {
            const bool covers = pm.width() >= size.width() && pm.height() >= size.height();
            const bool bestCovers = best->width() >= size.width() && best->height() >= size.height();
            if (covers ? !bestCovers || pm.width() < best->width() : !bestCovers && pm.width() > best->width())
                best = &pm;
        }
        return *best;
    }

    QPixmap Scaled(const QSize& size) const
    {
        const QPixmap& best = Best(size);
        if (best.width() <= size.width() && best.height() <= size.height()) return best;
        return best.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    std::vector<QPixmap> images_;
    QIcon generated_;
    std::map<std::pair<int, int>, QPixmap> scaled_;
};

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

size_t livePointerCount()
{
    return pointers().icons.size();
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
    for (const LibraryStart& lib : knownLibraries())
        if (lib.stop) lib.stop();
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

namespace {

const RESSTRING* findString(HMODULE hmod, ULONG id)
{
    const RESMODULE* res = moduleResources(hmod);
    for (ULONG i = 0; res && i < res->cStrings; ++i)
        if (res->strings[i].id == id && res->strings[i].text) return &res->strings[i];
    return nullptr;
}

// Cut at a character's start, never inside a UTF-8 sequence.
LONG copyText(PCSZ pszText, LONG cchMax, PSZ pchBuffer)
{
    size_t n = std::min<size_t>(std::strlen(pszText), size_t(cchMax - 1));
    if (n < std::strlen(pszText))
        while (n > 0 && (static_cast<unsigned char>(pszText[n]) & 0xC0) == 0x80) --n;
    std::memcpy(pchBuffer, pszText, n);
    pchBuffer[n] = '\0';
    return static_cast<LONG>(n);
}

}  // namespace

LONG WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer)
{
    if (!pchBuffer || cchMax <= 0) return 0;
    pchBuffer[0] = '\0';
    if (const RESSTRING* str = findString(hmod, id)) return copyText(translatedText(str->text), cchMax, pchBuffer);
    setLastError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
}

LONG WinLoadPluralString(HAB, HMODULE hmod, ULONG id, ULONG ulCount, LONG cchMax, PSZ pchBuffer)
{
    if (!pchBuffer || cchMax <= 0) return 0;
    pchBuffer[0] = '\0';
    const RESSTRING* str = findString(hmod, id);
    if (!str) {
        setLastError(PMERR_RESOURCE_NOT_FOUND);
        return 0;
    }
    PCSZ pszText = str->plural ? translatedPlural(str->text, str->plural, ulCount) : translatedText(str->text);
    return copyText(pszText, cchMax, pchBuffer);
}

HPOINTER WinLoadPointer(HWND, HMODULE hmod, ULONG idres)
{
    const RESPOINTER* ptr = findPointer(hmod, idres);
    if (!ptr || !QCoreApplication::instance()) {
        setLastError(PMERR_RESOURCE_NOT_FOUND);
        return NULLHANDLE;
    }
    std::vector<QPixmap> images;
    for (ULONG i = 0; i < ptr->cImages; ++i) {
        QPixmap pm;
        if (pm.loadFromData(ptr->images[i].png, static_cast<uint>(ptr->images[i].cb), "PNG") && !pm.isNull())
            images.push_back(pm);
    }
    if (images.empty()) {
        setLastError(PMERR_RESOURCE_NOT_FOUND);
        return NULLHANDLE;
    }
    HPOINTER h = pointers().next++;
    pointers().icons[h] = QIcon(new PointerIconEngine(std::move(images)));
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
