// A window whose paint fills it white and then runs the test's drawing, and
// helpers that read the result in PM pixels (origin bottom left).
#pragma once

#include "tests/platform/win/CoreFixture.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <optional>

constexpr QRgb GPI_WHITE = 0xFFFFFF;

// The smallest PM rectangle (right and top exclusive) holding every pixel
// that is not the background; nothing when there is none.
inline std::optional<RECTL> InkBox(const QImage& img, QRgb background = GPI_WHITE)
{
    std::optional<RECTL> box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if ((img.pixel(x, y) & 0xFFFFFF) == background) continue;
            const LONG py = img.height() - 1 - y;
            if (!box) box = RECTL{x, py, x + 1, py + 1};
            box->xLeft = std::min<LONG>(box->xLeft, x);
            box->xRight = std::max<LONG>(box->xRight, x + 1);
            box->yBottom = std::min<LONG>(box->yBottom, py);
            box->yTop = std::max<LONG>(box->yTop, py + 1);
        }
    return box;
}

// A BDF font of the family "Horaveld Test Bitmap" (or another, of another
// weight, slant "R" roman or "I" italic): every printable ASCII character a
// full box of the given pixel size.
inline QByteArray BitmapFont(int pixels, const QByteArray& family = "Horaveld Test Bitmap",
                             const QByteArray& weight = "Medium", const QByteArray& slant = "R")
{
    const int ascent = pixels - pixels / 4, descent = pixels / 4, width = pixels / 2;
    const int rowBytes = (width + 7) / 8;
    const unsigned bits = ((1u << width) - 1) << (8 * rowBytes - width);
    const QByteArray row = QByteArray::number(bits, 16).toUpper().rightJustified(rowBytes * 2, '0');
    QByteArray bdf;
    auto line = [&bdf](const QByteArray& s) { bdf += s + "\n"; };
    const QByteArray px = QByteArray::number(pixels);
    line("STARTFONT 2.1");
    line("FONT -misc-" + family.toLower() + "-" + weight.toLower() + "-" + slant.toLower() + "-normal--" + px + "-" +
         QByteArray::number(pixels * 10) + "-75-75-c-" + QByteArray::number(width * 10) + "-iso10646-1");
    line("SIZE " + px + " 75 75");
    line("FONTBOUNDINGBOX " + QByteArray::number(width) + " " + px + " 0 -" + QByteArray::number(descent));
    line("STARTPROPERTIES 8");
    line("CHARSET_REGISTRY \"ISO10646\"");
    line("CHARSET_ENCODING \"1\"");
    line("FAMILY_NAME \"" + family + "\"");
    line("WEIGHT_NAME \"" + weight + "\"");
    line("SLANT \"" + slant + "\"");
    line("PIXEL_SIZE " + px);
    line("FONT_ASCENT " + QByteArray::number(ascent));
    line("FONT_DESCENT " + QByteArray::number(descent));
    line("ENDPROPERTIES");
    line("CHARS 95");
    for (int c = 32; c < 127; ++c) {
        line("STARTCHAR C" + QByteArray::number(c));
        line("ENCODING " + QByteArray::number(c));
        line("SWIDTH 500 0");
        line("DWIDTH " + QByteArray::number(width) + " 0");
        line("BBX " + QByteArray::number(width) + " " + px + " 0 -" + QByteArray::number(descent));
        line("BITMAP");
        for (int y = 0; y < pixels; ++y) line(c == 32 ? QByteArray(row.size(), '0') : row);
        line("ENDCHAR");
    }
    line("ENDFONT");
    return bdf;
}

class GpiTest : public CoreTest {
protected:
    std::function<void(HPS)> painter;
    HWND hwnd = NULLHANDLE;
    LONG cx = 200, cy = 60;

    void SetUp() override
    {
        CoreTest::SetUp();
        answer = [this](HWND h, ULONG msg, MPARAM, MPARAM, MRESULT& r) {
            if (msg != WM_PAINT || h != hwnd) return false;
            RECTL rcl{};
            HPS hps = WinBeginPaint(h, NULLHANDLE, &rcl);
            WinFillRect(hps, &rcl, CLR_WHITE);
            GpiSetColor(hps, CLR_BLACK);
            if (painter) painter(hps);
            WinEndPaint(hps);
            r = 0;
            return true;
        };
        hwnd = MakeWindow(HWND_DESKTOP, 50, 50, cx, cy);
        ProcessQtEvents();
    }

    // The window after a paint that runs f.
    QImage Draw(std::function<void(HPS)> f)
    {
        painter = std::move(f);
        return Grab(hwnd);
    }

    // Creates logical font lcid of a face at a pixel size, selected; code
    // page 0 takes 8-bit text, 1200 UCS-2.
    static void UseFont(HPS hps, LONG lcid, const char* face, LONG pixels, USHORT codePage = 0)
    {
        FATTRS fat = {};
        fat.usRecordLength = sizeof fat;
        std::strncpy(fat.szFacename, face, FACESIZE - 1);
        fat.usCodePage = codePage;
        ASSERT_EQ(GpiCreateLogFont(hps, nullptr, lcid, &fat), FONT_MATCH) << face;
        SIZEF box = {MAKEFIXED(pixels, 0), MAKEFIXED(pixels, 0)};
        ASSERT_TRUE(GpiSetCharBox(hps, &box));
        ASSERT_TRUE(GpiSetCharSet(hps, lcid));
    }

    // Draws text (its bytes as given) at (x, y) clipped to the window.
    static LONG Text(HPS hps, LONG x, LONG y, const std::string& bytes, const RECTL* clip = nullptr)
    {
        POINTL at = {x, y};
        static const RECTL everything = {-10000, -10000, 10000, 10000};
        return GpiCharStringPosAt(hps, &at, clip ? clip : &everything, CHS_CLIP, LONG(bytes.size()), bytes.data(),
                                  nullptr);
    }

    // ASCII text as UCS-2 little-endian bytes.
    static std::string Ucs2(const std::string& ascii)
    {
        std::string out;
        for (char c : ascii) {
            out.push_back(c);
            out.push_back('\0');
        }
        return out;
    }
};
