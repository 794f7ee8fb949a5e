#include "platform/win/DialogLayout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/win/controls/ControlCommon.h"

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

// The height of a drop-down entry in dialog units, about as PM draws it.
constexpr LONG COMBO_LINE_UNITS = 12;

bool isClass(const RESDLGITEM& item, PCSZ pszClass)
{
    return item.pszClass && std::strcmp(item.pszClass, pszClass) == 0;
}

bool isStaticText(const RESDLGITEM& item)
{
    return isClass(item, WC_STATIC) && (item.flStyle & 0x001F) == SS_TEXT;
}

bool isField(const RESDLGITEM& item)
{
    return isClass(item, WC_ENTRYFIELD) || isClass(item, WC_SPINBUTTON) || isClass(item, WC_COMBOBOX);
}

// Texts and what reads as one: check boxes and radio buttons.
bool readsAsText(const RESDLGITEM& item)
{
    if (isStaticText(item)) return true;
    const ULONG kind = item.flStyle & BS_PRIMARYSTYLES;
    return isClass(item, WC_BUTTON) && kind >= BS_CHECKBOX && kind <= BS_AUTORADIOBUTTON;
}

// Bottom and top of the line a field is typed on, in dialog units.
std::pair<LONG, LONG> lineOf(const RESDLGITEM& field)
{
    const LONG top = field.y + field.cy;
    const LONG height = isClass(field, WC_COMBOBOX) ? std::min<LONG>(field.cy, COMBO_LINE_UNITS) : field.cy;
    return {top - height, top};
}

bool onLineOf(const RESDLGITEM& text, const RESDLGITEM& field)
{
    const auto [bottom, top] = lineOf(field);
    const LONG middle2 = 2 * text.y + text.cy;  // twice the middle, in whole units
    return 2 * bottom <= middle2 && middle2 <= 2 * top;
}

// Units between two items side by side; -1 when they overlap across.
LONG gapBetween(const RESDLGITEM& a, const RESDLGITEM& b)
{
    if (a.x + a.cx <= b.x) return b.x - (a.x + a.cx);
    if (b.x + b.cx <= a.x) return a.x - (b.x + b.cx);
    return -1;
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

std::vector<std::pair<ULONG, ULONG>> textsBesideFields(const RESDIALOG& dlg)
{
    std::vector<std::pair<ULONG, ULONG>> pairs;
    for (ULONG i = 0; i < dlg.cItems; ++i) {
        if (!readsAsText(dlg.items[i])) continue;
        long nearest = -1;
        LONG nearestGap = std::numeric_limits<LONG>::max();
        for (ULONG j = 0; j < dlg.cItems; ++j) {
            if (!isField(dlg.items[j]) || !onLineOf(dlg.items[i], dlg.items[j])) continue;
            const LONG gap = gapBetween(dlg.items[i], dlg.items[j]);
            if (gap >= 0 && gap < nearestGap) {
                nearest = long(j);
                nearestGap = gap;
            }
        }
        if (nearest >= 0) pairs.emplace_back(i, ULONG(nearest));
    }
    return pairs;
}

void lineUpTextsWithFields(const RESDIALOG& dlg, const std::vector<HWND>& hwnds)
{
    for (const auto& [text, field] : textsBesideFields(dlg)) {
        if (text >= hwnds.size() || field >= hwnds.size()) continue;
        SWP swpText{}, swpField{};
        if (!WinQueryWindowPos(hwnds[text], &swpText) || !WinQueryWindowPos(hwnds[field], &swpField)) continue;
        const ControlPeer* peer = peerOf(hwnds[field]);
        const int line = peer ? peer->entryLineHeight() : 0;
        const LONG entry = line > 0 && line < swpField.cy ? line : swpField.cy;
        // Twice the entry's middle, in PM's pixels from the bottom.
        const LONG middle2 = 2 * (swpField.y + swpField.cy) - entry;
        const LONG y = LONG(std::lround((middle2 - swpText.cy) / 2.0));
        if (y != swpText.y) WinSetWindowPos(hwnds[text], NULLHANDLE, swpText.x, y, 0, 0, SWP_MOVE);
    }
}

}  // namespace pmwin
