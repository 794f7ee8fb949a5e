// Which static texts of a dialog template label which controls: the label's
// accessible name and relation go to its control, and its mnemonic leads
// there.
#pragma once

#include <utility>
#include <vector>

#include "platform/win/pmres.h"

namespace pmwin {

// Takes a template; returns (label, control) pairs of item indices. A label
// is a static text ending in ":" that stands before a control without a
// caption of its own (the next such item in template order; check boxes and
// push buttons between name themselves and are passed over), on the same
// line or just above it. A control with no label before it takes a worded
// text right after it on the same line as its caption ("[ 3 ] per column").
std::vector<std::pair<ULONG, ULONG>> labelledItems(const RESDIALOG& dlg);

// Gives each labelled control of a dialog its label; hwnds are the
// template's items as created.
void labelControls(const RESDIALOG& dlg, const std::vector<HWND>& hwnds);

}  // namespace pmwin
