// GpiImage: 1-bit pictures such as the sun and moon glyphs, pixel-exact and
// without a background.
#include "platform/gpi/GpiPresSpace.h"
#include "platform/PmError.h"

namespace pmwin {
namespace {

bool bitSet(const BYTE* row, LONG column) { return (row[column / 8] >> (7 - column % 8)) & 1; }

// Each run of set bits in a row becomes one rectangle of the current colour.
void drawRow(PresSpace* ps, const QColor& color, const BYTE* row, LONG width, LONG x, LONG y)
{
    for (LONG c = 0; c < width;) {
        if (!bitSet(row, c)) {
            ++c;
            continue;
        }
        LONG end = c;
        while (end < width && bitSet(row, end)) ++end;
        ps->painter->fillRect(toQt(ps, RECTL{x + c, y, x + end, y + 1}), color);
        c = end;
    }
}

}  // namespace
}  // namespace pmwin

using namespace pmwin;

LONG GpiImage(HPS hps, LONG lFormat, const SIZEL* psizlImageSize, LONG lLength, const BYTE* pbData)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || lFormat != 0 || !psizlImageSize || psizlImageSize->cx < 0 || psizlImageSize->cy < 0) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return GPI_ERROR;
    }
    const LONG width = psizlImageSize->cx, height = psizlImageSize->cy;
    const long long rowBytes = (width + 7) / 8;
    if (lLength < 0 || rowBytes * height > lLength || (rowBytes * height > 0 && !pbData)) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return GPI_ERROR;
    }
    QColor color;
    if (!ps->painter || !resolveColor(ps, ps->color, color)) return GPI_OK;
    // Row 0 is the top row, at the current position; later rows go down.
    for (LONG r = 0; r < height; ++r)
        drawRow(ps, color, pbData + rowBytes * r, width, ps->position.x, ps->position.y - r);
    return GPI_OK;
}
