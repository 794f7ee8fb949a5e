// What the layer offers beyond PM for tests and the command line: window
// images and the program's directory.
#include <QBuffer>
#include <QPixmap>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win/WinCore.h"
#include "platform/win/pmext.h"

using namespace pmwin;

BOOL WinSaveWindowImage(HWND hwnd, PCSZ pszFile)
{
    QWidget* widget = widgetOf(hwnd);
    if (!widget || !pszFile) return FALSE;
    QPixmap image = widget->grab();
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        errno = 0;  // nothing was written
        return FALSE;
    }
    return WinWriteFile(pszFile, png.constData(), ULONG(png.size()));
}

BOOL WinSetToolTip(HWND hwnd, PCSZ pszText)
{
    QWidget* widget = widgetOf(hwnd);
    if (!widget) return FALSE;
    widget->setToolTip(pszText ? QString::fromUtf8(pszText) : QString());
    return TRUE;
}

LONG WinQueryToolTip(HWND hwnd, const POINTL* pptl, LONG cchMax, PSZ pszText)
{
    if (pszText && cchMax > 0) pszText[0] = '\0';
    QWidget* widget = widgetOf(hwnd);
    if (!widget) return 0;
    const POINTL ptl = pptl ? *pptl : POINTL{0, 0};
    WinSendMsg(hwnd, WM_QUERYTOOLTIP, MPFROM2SHORT(SHORT(ptl.x), SHORT(ptl.y)), MPVOID);
    const QByteArray text = widget->toolTip().toUtf8();
    if (!pszText || cchMax <= 0) return 0;
    const LONG cb = std::min<LONG>(LONG(text.size()), cchMax - 1);
    std::memcpy(pszText, text.constData(), size_t(cb));
    pszText[cb] = '\0';
    return cb;
}

LONG WinQueryProgramDir(LONG cchMax, PSZ pszDir)
{
    if (!pszDir || cchMax <= 0) return 0;
    pszDir[0] = '\0';
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return 0;
    std::string dir(path, static_cast<size_t>(n));
    dir.erase(dir.find_last_of('/') + 1);
    if (dir.size() + 1 > size_t(cchMax)) return 0;
    std::memcpy(pszDir, dir.c_str(), dir.size() + 1);
    return static_cast<LONG>(dir.size());
}
