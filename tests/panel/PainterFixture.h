// A panel window in known colours whose texts a test sets by hand, painted
// and read back as a picture.
#pragma once

#include <cstdio>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <string>

#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/PanelInstance.h"
#include "tests/support/PmSessionFixture.h"
#include "timefmt/Glyphs.h"

namespace paintertest {

constexpr LONG kBack = 0x102030;
constexpr LONG kFore = 0xF0E0D0;
constexpr LONG kBorder = 0x00FF00;
constexpr LONG kSeparator = 0xFF0000;
constexpr LONG kPointerRed = 0xFF0000;

struct Pixels {
    QImage img;
    // The RGB of PM pixel (x, y), origin bottom left.
    LONG At(LONG x, LONG y) const { return static_cast<LONG>(img.pixel(x, img.height() - 1 - y) & 0xFFFFFF); }
    // Whether any pixel of the area (right and top exclusive) differs from the background.
    bool Ink(const RECTL& r) const
    {
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            for (LONG x = r.xLeft; x < r.xRight; ++x)
                if (At(x, y) != kBack) return true;
        return false;
    }
    // The smallest rectangle holding all ink inside the area; empty when none.
    RECTL InkBox(const RECTL& r) const
    {
        RECTL box = {r.xRight, r.yTop, r.xLeft, r.yBottom};
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            for (LONG x = r.xLeft; x < r.xRight; ++x)
                if (At(x, y) != kBack) box = {std::min(box.xLeft, x), std::min(box.yBottom, y),
                                              std::max(box.xRight, x + 1), std::max(box.yTop, y + 1)};
        return box;
    }
    // Whether any pixel of the area has exactly the colour.
    bool Has(const RECTL& r, LONG colour) const
    {
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            for (LONG x = r.xLeft; x < r.xRight; ++x)
                if (At(x, y) == colour) return true;
        return false;
    }
    bool operator==(const Pixels& o) const { return img == o.img; }
};

inline bool SameRect(const RECTL& a, const RECTL& b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

// Whether a non-empty rectangle lies within another.
inline bool Inside(const RECTL& inner, const RECTL& outer)
{
    return inner.xLeft < inner.xRight && inner.yBottom < inner.yTop && inner.xLeft >= outer.xLeft &&
           inner.yBottom >= outer.yBottom && inner.xRight <= outer.xRight && inner.yTop <= outer.yTop;
}

inline std::string Show(const RECTL& r)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, "{%d,%d,%d,%d}", int(r.xLeft), int(r.yBottom), int(r.xRight), int(r.yTop));
    return sz;
}

// Both forms of a text; the tests use ASCII, whose 8-bit form is the same.
template <size_t NU, size_t NS>
void SetText(UniChar (&uni)[NU], CHAR (&sz)[NS], const char* text)
{
    size_t i = 0;
    for (; text[i] && i + 1 < NU && i + 1 < NS; ++i) {
        uni[i] = static_cast<UniChar>(static_cast<unsigned char>(text[i]));
        sz[i] = text[i];
    }
    uni[i] = 0;
    sz[i] = '\0';
}

// Both forms of a text in any script: the painters draw the UCS-2 form with
// the fallback face; the 8-bit form shows "?" for what ASCII lacks.
template <size_t NU, size_t NS>
void SetText(UniChar (&uni)[NU], CHAR (&sz)[NS], const char16_t* text)
{
    size_t i = 0;
    for (; text[i] && i + 1 < NU && i + 1 < NS; ++i) {
        uni[i] = static_cast<UniChar>(text[i]);
        sz[i] = text[i] < 0x80 ? static_cast<CHAR>(text[i]) : '?';
    }
    uni[i] = 0;
    sz[i] = '\0';
}

// The texts of one clock as three locales' own styles write them.
struct LocaleTexts {
    const char* name;
    const char16_t* time;
    const char16_t* date;
    const char16_t* sunrise;
    const char16_t* sunset;
};

inline constexpr LocaleTexts kLocaleTexts[] = {
    {"en_US", u"10:51:25 PM", u"12/24/2026", u"08:03:55 AM", u"03:54:12 PM"},
    {"de_DE", u"22:51:25", u"24.12.2026", u"08:03:55", u"15:54:12"},
    {"ja_JP", u"22時51分25秒", u"2026年12月24日", u"8時03分55秒", u"15時54分12秒"},
};

// The day/night mark the last paint drew in its box: none, the sun (a ray
// straight up from its centre pixel) or the moon (its disc ends below that).
enum class Mark { kNone, kSun, kMoon };
inline Mark MarkIn(const Pixels& px, const RECTL& box)
{
    if (box.xRight <= box.xLeft || box.yTop <= box.yBottom || !px.Ink(box)) return Mark::kNone;
    const LONG cxy = box.xRight - box.xLeft;
    const LONG x = box.xLeft + (cxy - 1) / 2, y = box.yTop - 1 - (cxy - 1) / 2;
    const double reach = (cxy - 1) / 2 + 0.5;  // from the centre to the box's edge
    return px.At(x, y + LONG(0.8 * reach) + 1) != kBack ? Mark::kSun : Mark::kMoon;
}

// Whether the set bits of a glyph lie at (x, yTop) downwards in the colour
// and its clear bits show the background.
inline bool GlyphAt(const Pixels& p, const BYTE* bits, LONG cxy, LONG x, LONG yTop, LONG colour)
{
    for (LONG row = 0; row < cxy; ++row) {
        for (LONG col = 0; col < cxy; ++col) {
            const bool set = (bits[row * (cxy / 8) + col / 8] >> (7 - col % 8)) & 1;
            if (p.At(x + col, yTop - row) != (set ? colour : kBack)) return false;
        }
    }
    return true;
}

class PainterTest : public PmSessionFixture {
protected:
    HWND owner = NULLHANDLE;
    QTemporaryDir dir;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PmSessionFixture::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID)));
        ASSERT_TRUE(WinRegisterClass(hab, "PainterOwner", WinDefWindowProc, 0, 0));
        owner = WinCreateWindow(HWND_DESKTOP, "PainterOwner", "", WS_VISIBLE, 0, 0, 500, 400, NULLHANDLE, HWND_TOP,
                                1, nullptr, nullptr);
        ASSERT_TRUE(owner);
    }
    void TearDown() override
    {
        WinDestroyWindow(owner);
        PmSessionFixture::TearDown();
    }

    static WTDPANELDATA Record(ULONG flFlags, UCHAR bDescWidth)
    {
        WTDPANELDATA d;
        std::memset(&d, 0, sizeof d);
        d.cb = WTD_RECORD_SIZE;
        d.flFlags = flFlags | WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM;
        d.bDescWidth = bDescWidth;
        std::strcpy(d.szLocale, "univ");
        const char16_t time[] = u"%H:%M:%S";
        const char16_t date[] = u"%Y-%m-%d";
        for (size_t i = 0; time[i]; ++i) d.uniTimeFormat[i] = time[i];
        for (size_t i = 0; date[i]; ++i) d.uniDateFormat[i] = date[i];
        return d;
    }

    // A panel in the test colours, with empty texts until a test sets them.
    HWND Panel(LONG cx, LONG cy, ULONG flFlags = 0, UCHAR bDescWidth = 0)
    {
        return PanelFrom(Record(flFlags, bDescWidth), 0, cx, cy);
    }

    // A panel made from a record, in the test colours, at (x, 0).
    HWND PanelFrom(WTDPANELDATA d, LONG x, LONG cx, LONG cy)
    {
        HWND h = WinCreateWindow(owner, WC_WTDISPLAYPANEL, "", WS_VISIBLE, x, 0, cx, cy, owner, HWND_TOP, 5000, &d,
                                 nullptr);
        EXPECT_TRUE(h);
        SetColour(h, PP_BACKGROUNDCOLOR, kBack);
        SetColour(h, PP_FOREGROUNDCOLOR, kFore);
        SetColour(h, PP_BORDERCOLOR, kBorder);
        return h;
    }

    static void SetColour(HWND h, ULONG id, LONG colour) { WinSetPresParam(h, id, sizeof colour, &colour); }
    static void SetFont(HWND h, const char* nameSize)
    {
        WinSetPresParam(h, PP_FONTNAMESIZE, ULONG(std::strlen(nameSize) + 1), const_cast<char*>(nameSize));
    }

    static WTDPANELINST* Inst(HWND h) { return static_cast<WTDPANELINST*>(WinQueryWindowPtr(h, QWL_USER)); }

    // Paints the panel as a paint event would and returns the picture.
    Pixels Picture(HWND h)
    {
        const QByteArray file = QDir(dir.path()).filePath("panel.png").toLocal8Bit();
        EXPECT_TRUE(WinSaveWindowImage(h, file.constData()));
        return {QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32)};
    }

    // The metrics of the face a panel without a face of its own draws with,
    // at size pixels.
    static FONTMETRICS FallbackMetrics(HWND h, LONG size)
    {
        FONTMETRICS fm;
        std::memset(&fm, 0, sizeof fm);
        HPS hps = FallbackPS(h, size);
        EXPECT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
        WinReleasePS(hps);
        return fm;
    }

    // The width of a text in that face at size pixels, as GPI measures it.
    static LONG FallbackWidth(HWND h, LONG size, const char16_t* text)
    {
        HPS hps = FallbackPS(h, size);
        POINTL box[TXTBOX_COUNT] = {};
        LONG cb = 0;
        while (text[cb / 2]) cb += 2;
        EXPECT_TRUE(GpiQueryTextBox(hps, cb, reinterpret_cast<const CHAR*>(text), TXTBOX_COUNT, box));
        WinReleasePS(hps);
        return box[TXTBOX_CONCAT].x;
    }

    // A presentation space of the panel with that face selected at size pixels.
    static HPS FallbackPS(HWND h, LONG size)
    {
        HPS hps = WinGetPS(h);
        FATTRS fat;
        std::memset(&fat, 0, sizeof fat);
        fat.usRecordLength = sizeof fat;
        fat.fsType = FATTR_TYPE_MBCS;
        fat.fsFontUse = FATTR_FONTUSE_NOMIX;
        fat.usCodePage = 1200;
        std::strcpy(fat.szFacename, "Times New Roman MT 30");
        EXPECT_NE(GpiCreateLogFont(hps, nullptr, 1, &fat), GPI_ERROR);
        const SIZEF box = {MAKEFIXED(size, 0), MAKEFIXED(size, 0)};
        GpiSetCharBox(hps, &box);
        GpiSetCharSet(hps, 1);
        return hps;
    }

    // A 32-pixel red pointer from a module bound for the test.
    static HPOINTER RedPointer()
    {
        static QByteArray png = [] {
            QImage img(32, 32, QImage::Format_ARGB32);
            img.fill(QColor(0xFF, 0, 0));
            QByteArray bytes;
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
            return bytes;
        }();
        static const RESIMAGE images[] = {{reinterpret_cast<const unsigned char*>(png.constData()), size_t(png.size())}};
        static const RESPOINTER pointers[] = {{9, images, 1}};
        static RESMODULE module = {};
        module.pointers = pointers;
        module.cPointers = 1;
        WinBindModuleResources(0x99, &module);
        return WinLoadPointer(HWND_DESKTOP, 0x99, 9);
    }
};

// Font metrics with the three measures the layouts use.
inline FONTMETRICS Metrics(LONG emHeight, LONG maxDescender, LONG emInc)
{
    FONTMETRICS fm;
    std::memset(&fm, 0, sizeof fm);
    fm.lEmHeight = emHeight;
    fm.lMaxDescender = maxDescender;
    fm.lEmInc = emInc;
    return fm;
}

}  // namespace paintertest
