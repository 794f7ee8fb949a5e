// Colour indices and the desktop's system colours.
#include "platform/gpi/GpiColor.h"

#include <QGuiApplication>
#include <QPalette>

#include "platform/gpi/pmgpi.h"
#include "platform/win/pmwin.h"

namespace pmwin {
namespace {

LONG rgbOf(const QColor& c) { return static_cast<LONG>(c.rgb() & 0x00FFFFFF); }

QPalette desktopPalette()
{
    return QCoreApplication::instance() ? QGuiApplication::palette() : QPalette();
}

// The PM desktop's colours, taken from the desktop's palette so that a dark
// theme is followed.
LONG sysColor(LONG clr)
{
    QPalette p = desktopPalette();
    switch (clr) {
    case SYSCLR_WINDOW: return rgbOf(p.color(QPalette::Base));
    case SYSCLR_WINDOWTEXT: return rgbOf(p.color(QPalette::Text));
    case SYSCLR_DIALOGBACKGROUND: return rgbOf(p.color(QPalette::Window));
    case SYSCLR_WINDOWSTATICTEXT: return rgbOf(p.color(QPalette::WindowText));
    case SYSCLR_HILITEBACKGROUND: return rgbOf(p.color(QPalette::Highlight));
    case SYSCLR_HILITEFOREGROUND: return rgbOf(p.color(QPalette::HighlightedText));
    case SYSCLR_MENU: return rgbOf(p.color(QPalette::Window));
    case SYSCLR_MENUTEXT: return rgbOf(p.color(QPalette::WindowText));
    case SYSCLR_WINDOWFRAME: return rgbOf(p.color(QPalette::Dark));
    case SYSCLR_SHADOW: return rgbOf(p.color(QPalette::Shadow));
    case SYSCLR_BACKGROUND: return rgbOf(p.color(QPalette::Window));
    }
    // Colours of desktop parts this layer has no counterpart for.
    return clr % 2 ? rgbOf(p.color(QPalette::WindowText)) : rgbOf(p.color(QPalette::Window));
}

constexpr LONG firstSysColor = -(SYSCLR_CSYSCOLORS + 15);  // SYSCLR_* run from here to -4

}  // namespace

bool isSysColor(LONG color) { return color >= firstSysColor && color <= -4; }

bool colorIndexToRgb(LONG index, LONG& rgb)
{
    static const LONG standard[] = {
        0,        0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0x000000,
        0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC,
    };
    if (isSysColor(index)) {
        rgb = sysColor(index);
        return true;
    }
    switch (index) {
    case CLR_WHITE: rgb = 0xFFFFFF; return true;
    case CLR_BLACK: rgb = 0x000000; return true;
    case CLR_DEFAULT: rgb = sysColor(SYSCLR_WINDOWTEXT); return true;
    case CLR_BACKGROUND: rgb = sysColor(SYSCLR_WINDOW); return true;
    }
    if (index > CLR_BACKGROUND && index <= CLR_PALEGRAY) {
        rgb = standard[index];
        return true;
    }
    return false;
}

}  // namespace pmwin
