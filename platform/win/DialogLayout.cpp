#include "platform/win/DialogLayout.h"

#include <QFontMetricsF>

#include <cmath>

namespace pmwin {

namespace {

// How often each lowercase letter and the space stand in a thousand
// characters of Latin text: the weights of a font's average character width
// as OS/2 fonts defined it.
constexpr struct {
    char ch;
    int weight;
} latinWeights[] = {
    {'a', 64},  {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14}, {'h', 42}, {'i', 63},
    {'j', 3},   {'k', 6},  {'l', 35}, {'m', 20}, {'n', 56},  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49},
    {'s', 56},  {'t', 71}, {'u', 31}, {'v', 10}, {'w', 18},  {'x', 3},  {'y', 18}, {'z', 2},  {' ', 166},
};

// Measured on Latin text, not taken from the font's own figure: a face made
// for another script averages its wide glyphs, which the dialogs' Latin
// texts never use, and would widen every dialog.
double latinAverageCharWidth(const QFont& font)
{
    const QFontMetricsF metrics(font);
    double sum = 0;
    int weights = 0;
    for (const auto& [ch, weight] : latinWeights) {
        sum += weight * metrics.horizontalAdvance(QLatin1Char(ch));
        weights += weight;
    }
    return sum / weights;
}

}  // namespace

DialogUnits dialogUnitsOf(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return {latinAverageCharWidth(font) / 4.0, metrics.height() / 8.0};
}

PixelRect toPixels(const DialogUnits& units, LONG x, LONG y, LONG cx, LONG cy)
{
    auto h = [&](LONG v) { return LONG(std::lround(v * units.cxPixels)); };
    auto v = [&](LONG u) { return LONG(std::lround(u * units.cyPixels)); };
    return {h(x), v(y), h(x + cx) - h(x), v(y + cy) - v(y)};
}

}  // namespace pmwin
