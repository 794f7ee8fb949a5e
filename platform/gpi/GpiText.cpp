// GPI text: alignment and GpiCharStringPosAt. Text is drawn antialiased in
// the current colour with the selected logical font; a font of code page 1200
// takes UCS-2 bytes, any other 8-bit bytes in its code page (0: the display
// code page, the same conversion as the Unicode services' "@map=display").
#include <QFontMetrics>

#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/uni/unidef.h"
#include "platform/gpi/GpiFont.h"
#include "platform/PmError.h"

namespace pmwin {
namespace {

struct UconvDeleter {
    void operator()(UconvObject u) const { UniFreeUconvObject(u); }
};
using Uconv = std::unique_ptr<std::remove_pointer_t<UconvObject>, UconvDeleter>;

// One conversion per code page for the life of the process; nullptr when
// the code page is unknown.
UconvObject conversionFor(USHORT codePage)
{
    static std::map<USHORT, Uconv> cache;
    auto it = cache.find(codePage);
    if (it == cache.end()) {
        std::u16string name;
        if (codePage)
            for (char c : "IBM-" + std::to_string(codePage)) name += char16_t(c);
        name += u"@map=display,subuni=\\x003F";
        UconvObject u = nullptr;
        if (UniCreateUconvObject(name.c_str(), &u) != ULS_SUCCESS) u = nullptr;
        it = cache.emplace(codePage, Uconv(u)).first;
    }
    return it->second.get();
}

// Takes lCount bytes as the font's code page says; returns the characters
// (an odd last byte of UCS-2 is dropped; bytes without a conversion are
// read as Latin-1).
QString decodeText(const LogicalFont& lf, const CHAR* bytes, LONG lCount)
{
    if (lf.codePage == CODEPAGE_UCS2) {
        QString text;
        text.reserve(lCount / 2);
        for (LONG i = 0; i + 1 < lCount; i += 2)
            text.append(QChar(char16_t(BYTE(bytes[i]) | (BYTE(bytes[i + 1]) << 8))));
        return text;
    }
    const std::string source(bytes, size_t(lCount));
    UconvObject u = conversionFor(lf.codePage);
    if (u && source.find('\0') == std::string::npos) {
        std::vector<UniChar> units(source.size() + 1);
        if (UniStrToUcs(u, units.data(), source.c_str(), static_cast<int>(units.size())) == ULS_SUCCESS)
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.data()));
    }
    return QString::fromLatin1(source.data(), qsizetype(source.size()));
}

// The baseline row of a text whose reference point is at row y.
LONG baselineFor(LONG alignVert, LONG y, const QFontMetrics& fm)
{
    switch (alignVert) {
    // The top row of the character cell on y.
    case TA_TOP: return y + 1 - fm.ascent();
    // The bottom row of the cell (the lowest descender row) on y.
    case TA_BOTTOM: return y + fm.descent();
    // The middle of the cell on y. Digits stand on the baseline about as high
    // as the cell's ascent above it less its descent, so a clock's digits
    // come out centred; the x-height would put them too high.
    case TA_HALF: return y - (fm.ascent() - fm.descent()) / 2;
    }
    return y;
}

LONG leftFor(LONG alignHoriz, LONG x, LONG advance)
{
    switch (alignHoriz) {
    case TA_CENTER: return x - advance / 2;
    case TA_RIGHT: return x - advance;
    }
    return x;
}

// Whether any of the text's cell, widened by a cell's height on each side
// for overhanging glyphs, lies in the space's clip and in clip.
bool touchesClip(const PresSpace* ps, const QFontMetrics& fm, LONG left, LONG baseline, LONG advance,
                 const RECTL* clip)
{
    const int margin = fm.height();
    const int qtBaseline = ps->height - baseline;
    QRect cell(left - margin, qtBaseline - fm.ascent() - 1, advance + 2 * margin, fm.height() + 2);
    if (clip) cell &= toQt(ps, *clip);
    return !cell.isEmpty() && ps->clip.intersects(cell);
}

void drawText(PresSpace* ps, const QFont& font, const QColor& color, LONG left, LONG baseline, const QString& text,
              const LONG* increments, const RECTL* clip)
{
    QPainter& p = *ps->painter;
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(color);
    if (clip) p.setClipRect(toQt(ps, *clip), Qt::IntersectClip);
    // The baseline row is the lowest row of the letters: Qt's baseline is
    // the line beneath it.
    const int qtBaseline = ps->height - baseline;
    if (!increments) {
        p.drawText(QPoint(left, qtBaseline), text);
    } else {
        // A character whose increment is 0 is drawn together with the ones
        // after it, up to one that moves on: so a run keeps the shaping and
        // joining of its script, and a surrogate pair stays whole.
        LONG x = left;
        qsizetype first = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (increments[i] == 0 && i + 1 < text.size()) continue;
            p.drawText(QPoint(x, qtBaseline), text.mid(first, i - first + 1));
            x += increments[i];
            first = i + 1;
        }
    }
    p.restore();
}

}  // namespace
}  // namespace pmwin

using namespace pmwin;

BOOL GpiSetTextAlignment(HPS hps, LONG lHoriz, LONG lVert)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || lHoriz < TA_NORMAL_HORIZ || lHoriz > TA_STANDARD_HORIZ || lVert < TA_NORMAL_VERT ||
        lVert > TA_STANDARD_VERT) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    TextState& ts = textState(ps);
    // Left to right text: normal and standard are left and base.
    ts.alignHoriz = lHoriz == TA_NORMAL_HORIZ || lHoriz == TA_STANDARD_HORIZ ? TA_LEFT : lHoriz;
    ts.alignVert = lVert == TA_NORMAL_VERT || lVert == TA_STANDARD_VERT ? TA_BASE : lVert;
    return TRUE;
}

LONG GpiCharStringPosAt(HPS hps, const POINTL* pptlStart, const RECTL* prclRect, ULONG flOptions, LONG lCount,
                        const CHAR* pchString, const LONG* alAdx)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !pptlStart || lCount < 0 || (lCount > 0 && !pchString) || ((flOptions & CHS_CLIP) && !prclRect)) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return GPI_ERROR;
    }
    try {
        const TextState& ts = textState(ps);
        const LogicalFont lf = currentLogicalFont(ts);
        const QFont font = currentFont(ts);
        const QFontMetrics fm(font);
        const QString text = decodeText(lf, pchString, lCount);
        const LONG* increments = (flOptions & CHS_VECTOR) ? alAdx : nullptr;
        const LONG advance = increments ? std::accumulate(increments, increments + text.size(), LONG(0))
                                        : textAdvance(font, text);
        const LONG left = leftFor(ts.alignHoriz, pptlStart->x, advance);
        const LONG baseline = baselineFor(ts.alignVert, pptlStart->y, fm);
        const bool clipped = flOptions & CHS_CLIP;
        // A tick repaints only its time area: the texts beside it are skipped.
        const bool visible = (!clipped || (prclRect->xRight > prclRect->xLeft && prclRect->yTop > prclRect->yBottom)) &&
                             touchesClip(ps, fm, left, baseline, advance, clipped ? prclRect : nullptr);
        QColor color;
        if (ps->painter && visible && !text.isEmpty() && resolveColor(ps, ps->color, color))
            drawText(ps, font, color, left, baseline, text, increments, clipped ? prclRect : nullptr);
        // The next string goes on where this one ends.
        if (!(flOptions & CHS_LEAVEPOS)) ps->position = POINTL{pptlStart->x + advance, pptlStart->y};
        return GPI_OK;
    } catch (...) {
        return GPI_ERROR;
    }
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, const CHAR* pchString, LONG lCount2, PPOINTL aptlPoints)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || lCount1 < 0 || (lCount1 > 0 && !pchString) || lCount2 < 0 || (lCount2 > 0 && !aptlPoints)) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    try {
        const TextState& ts = textState(ps);
        const QFont font = currentFont(ts);
        const QFontMetrics fm(font);
        const LONG advance = textAdvance(font, decodeText(currentLogicalFont(ts), pchString, lCount1));
        const POINTL box[TXTBOX_COUNT] = {
            {0, fm.ascent()}, {0, -fm.descent()}, {advance, fm.ascent()}, {advance, -fm.descent()}, {advance, 0}};
        for (LONG i = 0; i < lCount2 && i < TXTBOX_COUNT; ++i) aptlPoints[i] = box[i];
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
