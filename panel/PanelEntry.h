// The small entry on a clock's time where the user types a time of day in
// the clock's own zone; Enter moves every clock to that instant.
#pragma once

#include "record/PanelInstance.h"

#define WTD_ENTRY_ID 1

// Opens the entry over the time, as large as the time is drawn and in the
// clock's face, holding the shown time in the clock's 12- or 24-hour form,
// all of it selected and focused; nothing when it is open already.
void OpenTimeEntry(HWND hwndPanel, WTDPANELINST* pInst);

// Closes the entry, the panel keeping the focus; nothing when it is closed.
void CloseTimeEntry(HWND hwndPanel, WTDPANELINST* pInst);

// Reads the typed time on the clock's shown day and, when it names an
// instant, tells the owner (WTDN_TRAVELTO) and closes the entry. A text that
// is no time, or an instant the owner cannot show, leaves the entry open,
// red, with the cursor after the text (and the owner's reason as its
// tooltip); FALSE then.
BOOL AcceptTimeEntry(HWND hwndPanel, WTDPANELINST* pInst);

// The entry's text changed: it is no longer marked as refused.
void ClearTimeEntryMark(WTDPANELINST* pInst);
