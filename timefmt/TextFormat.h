// The time and date texts of a panel, in UCS-2 and in the display code
// page, each reporting whether it changed.
#pragma once

#include <ctime>

#include "record/PanelInstance.h"

// Produces the time text of `time` in the panel's time style into uniText
// and its conversion into szText. Returns 1 when the text differs from
// uniText and both fields were replaced, 0 when it is the same (the fields
// are then untouched).
BOOL FormatTimeText(WTDPANELINST* pInst, const struct tm* time, UniChar uniText[64], CHAR szText[64]);

// The same for the date text, into uniDate and szDate.
BOOL FormatDateText(WTDPANELINST* pInst, const struct tm* time);
