#include "platform/win/DialogLayout.h"

#include <QFontMetricsF>

#include <cmath>

namespace pmwin {

DialogUnits dialogUnitsOf(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return {metrics.averageCharWidth() / 4.0, metrics.height() / 8.0};
}

PixelRect toPixels(const DialogUnits& units, LONG x, LONG y, LONG cx, LONG cy)
{
    auto h = [&](LONG v) { return LONG(std::lround(v * units.cxPixels)); };
    auto v = [&](LONG u) { return LONG(std::lround(u * units.cyPixels)); };
    return {h(x), v(y), h(x + cx) - h(x), v(y + cy) - v(y)};
}

}  // namespace pmwin
