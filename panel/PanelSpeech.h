// What a screen reader says of a clock panel.
#pragma once

#include "record/PanelInstance.h"

// The clock in words, in UTF-8: "Tokyo: 15:04, Thursday 24 December 2026,
// UTC+09:00, 8 hours ahead", the time without its seconds; then the day's
// sunrise and sunset for a clock with coordinates, and "now showing 3 hours
// ahead" while the clocks show another instant. Only the description before
// the panel has shown a time.
void FormatPanelSpeech(HAB hab, const WTDPANELINST* pInst, PSZ pszOut, ULONG cbOut);

// The description in UTF-8.
void FormatPanelName(const WTDPANELINST* pInst, PSZ pszOut, ULONG cbOut);
