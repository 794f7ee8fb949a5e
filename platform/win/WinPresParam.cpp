// Presentation parameters, colour indices and the desktop's system colours.
#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cstring>

#include "platform/win/WinCore.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

const PresParam* findParam(const Window* w, ULONG id)
{
    for (const PresParam& p : w->presParams)
        if (p.id == id) return &p;
    return nullptr;
}

// Gives the widget the font of PP_FONTNAMESIZE; without one it inherits its
// parent's again.
void applyFont(Window* w)
{
    if (!w->widget) return;
    const PresParam* p = findParam(w, PP_FONTNAMESIZE);
    if (!p || p->value.empty()) {
        w->widget->setFont(QFont());
        return;
    }
    std::string text(reinterpret_cast<const char*>(p->value.data()), p->value.size());
    text = text.c_str();  // up to the first NUL
    w->widget->setFont(fontFromNameSize(text.c_str()));
}

// Tells w and every descendant that inherits id (does not set it itself).
void notifyChange(Window* w, ULONG id, bool isOrigin)
{
    if (!isOrigin && findParam(w, id)) return;
    HWND hwnd = w->hwnd;
    callProc(w, WM_PRESPARAMCHANGED, MPFROMLONG(id), MPVOID);
    if (!(w = findWindow(hwnd, false))) return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        if (Window* c = findWindow(k, false)) notifyChange(c, id, false);
}

void storeParam(Window* w, ULONG id, const void* pb, ULONG cb)
{
    const BYTE* bytes = static_cast<const BYTE*>(pb);
    std::vector<BYTE> value(bytes, bytes + (bytes ? cb : 0));
    for (PresParam& p : w->presParams)
        if (p.id == id) {
            p.value = std::move(value);
            return;
        }
    w->presParams.push_back({id, std::move(value)});
}

// Copies a found parameter, turning a colour index into RGB when asked.
ULONG copyParam(const PresParam& p, bool asIndex, ULONG cbBuf, PVOID pbBuf)
{
    std::vector<BYTE> value = p.value;
    if (asIndex && value.size() >= sizeof(LONG)) {
        LONG index, rgb;
        std::memcpy(&index, value.data(), sizeof index);
        if (colorIndexToRgb(index, rgb)) {
            value.resize(sizeof rgb);
            std::memcpy(value.data(), &rgb, sizeof rgb);
        }
    }
    ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(value.size()));
    if (pbBuf && n) std::memcpy(pbBuf, value.data(), n);
    return pbBuf ? n : 0;
}

}  // namespace


// Takes PRESPARAMS (a byte count, then entries of id, byte count and bytes);
// stops at the first entry that runs past the count.
void setInitialPresParams(Window* w, const void* pPresParams)
{
    if (!pPresParams) return;
    const BYTE* base = static_cast<const BYTE*>(pPresParams);
    ULONG total;
    std::memcpy(&total, base, sizeof total);
    const BYTE* p = base + sizeof(ULONG);
    const BYTE* end = p + total;
    while (p + 2 * sizeof(ULONG) <= end) {
        ULONG id, cb;
        std::memcpy(&id, p, sizeof id);
        std::memcpy(&cb, p + sizeof(ULONG), sizeof cb);
        const BYTE* value = p + 2 * sizeof(ULONG);
        if (value + cb > end) break;
        storeParam(w, id, value, cb);
        p = value + cb;
    }
    if (findParam(w, PP_FONTNAMESIZE)) applyFont(w);
}

}  // namespace pmwin

using namespace pmwin;

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    if (cbParam && !pbParam) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    storeParam(w, id, pbParam, cbParam);
    if (id == PP_FONTNAMESIZE) applyFont(w);
    notifyChange(w, id, true);
    return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs)
{
    if (pulId) *pulId = 0;
    Window* w = findWindow(hwnd);
    for (int guard = 0; w && guard < 1000; ++guard) {
        for (ULONG id : {id1, id2}) {
            if (!id) continue;
            const PresParam* p = findParam(w, id);
            if (!p) continue;
            if (pulId) *pulId = id;
            bool asIndex = (id == id1 && (fs & QPF_ID1COLORINDEX)) || (id == id2 && (fs & QPF_ID2COLORINDEX));
            return copyParam(*p, asIndex, cbBuf, pbBuf);
        }
        if ((fs & QPF_NOINHERIT) || isPseudoParent(w->parent)) break;
        w = findWindow(w->parent, false);
    }
    return 0;
}

BOOL WinQueryPresParamColor(HWND hwnd, ULONG idRgb, ULONG idIndex, ULONG fs, PLONG plRgb)
{
    ULONG idFound = 0;
    LONG rgb = 0;
    if (WinQueryPresParam(hwnd, idRgb, idIndex, &idFound, sizeof rgb, &rgb, fs | QPF_ID2COLORINDEX) != sizeof rgb)
        return FALSE;
    *plRgb = rgb;
    return TRUE;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    auto& pp = w->presParams;
    auto it = std::find_if(pp.begin(), pp.end(), [id](const PresParam& p) { return p.id == id; });
    if (it == pp.end()) return FALSE;
    pp.erase(it);
    if (id == PP_FONTNAMESIZE) applyFont(w);
    notifyChange(w, id, true);
    return TRUE;
}

LONG WinQuerySysColor(HWND, LONG clr, LONG)
{
    LONG rgb;
    return colorIndexToRgb(clr, rgb) ? rgb : CLR_ERROR;
}
