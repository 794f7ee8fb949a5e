// Labels of dialog controls, found from the template: PM leaves it to the
// order of the items (a label's mnemonic goes to what follows it), a screen
// reader wants it said.
#include "platform/win/DialogLabels.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/win/controls/ControlCommon.h"

namespace pmwin {

namespace {

constexpr ULONG SS_TYPEMASK = 0x001F;

bool isClass(const RESDLGITEM& item, PCSZ pszClass)
{
    return item.pszClass && std::strcmp(item.pszClass, pszClass) == 0;
}

bool isStaticText(const RESDLGITEM& item)
{
    return isClass(item, WC_STATIC) && (item.flStyle & SS_TYPEMASK) == SS_TEXT && item.pszText && *item.pszText;
}

bool endsInColon(const RESDLGITEM& item)
{
    std::string text = item.pszText;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return !text.empty() && text.back() == ':';
}

bool hasWords(const RESDLGITEM& item)
{
    for (const char* p = item.pszText; *p; ++p)
        if (std::isalpha(static_cast<unsigned char>(*p))) return true;
    return false;
}

// Entry fields, spin buttons, lists, combo boxes, the colour wheel.
bool isUncaptionedControl(const RESDLGITEM& item)
{
    return !isClass(item, WC_STATIC) && !isClass(item, WC_BUTTON);
}

bool overlapsVertically(const RESDLGITEM& a, const RESDLGITEM& b)
{
    return a.y < b.y + b.cy && b.y < a.y + a.cy;
}

bool overlapsHorizontally(const RESDLGITEM& a, const RESDLGITEM& b)
{
    return a.x < b.x + b.cx && b.x < a.x + a.cx;
}

// Dialog units, origin at the bottom left.
bool onSameLineLeftOf(const RESDLGITEM& left, const RESDLGITEM& right)
{
    return overlapsVertically(left, right) && left.x < right.x;
}

// Above by at most the label's own height.
bool justAbove(const RESDLGITEM& label, const RESDLGITEM& control)
{
    const LONG top = control.y + control.cy;
    return label.y + label.cy > top && label.y - top <= label.cy && overlapsHorizontally(label, control);
}

// The control a label at index i stands before, or -1.
long controlAfterLabel(const RESDIALOG& dlg, ULONG i)
{
    const RESDLGITEM& label = dlg.items[i];
    for (ULONG j = i + 1; j < dlg.cItems; ++j) {
        const RESDLGITEM& item = dlg.items[j];
        if (isClass(item, WC_BUTTON)) continue;
        if (!isUncaptionedControl(item)) return -1;
        return onSameLineLeftOf(label, item) || justAbove(label, item) ? long(j) : -1;
    }
    return -1;
}

}  // namespace

std::vector<std::pair<ULONG, ULONG>> labelledItems(const RESDIALOG& dlg)
{
    std::vector<std::pair<ULONG, ULONG>> pairs;
    std::vector<bool> labelled(dlg.cItems, false);
    for (ULONG i = 0; i < dlg.cItems; ++i) {
        if (!isStaticText(dlg.items[i]) || !endsInColon(dlg.items[i])) continue;
        const long control = controlAfterLabel(dlg, i);
        if (control < 0) continue;
        pairs.emplace_back(i, ULONG(control));
        labelled[control] = true;
    }
    for (ULONG i = 0; i + 1 < dlg.cItems; ++i) {
        const RESDLGITEM& control = dlg.items[i];
        const RESDLGITEM& caption = dlg.items[i + 1];
        if (labelled[i] || !isUncaptionedControl(control) || !isStaticText(caption)) continue;
        if (endsInColon(caption) || !hasWords(caption) || !onSameLineLeftOf(control, caption)) continue;
        pairs.emplace_back(i + 1, i);
    }
    return pairs;
}

void labelControls(const RESDIALOG& dlg, const std::vector<HWND>& hwnds)
{
    for (const auto& [label, control] : labelledItems(dlg))
        if (label < hwnds.size() && control < hwnds.size()) setStaticLabelFor(hwnds[label], hwnds[control]);
}

}  // namespace pmwin
