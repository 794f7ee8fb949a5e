// The client window's private messages, apart from the window so that what
// stands below it (the timer, the settings profile) can send or post them.
#pragma once

#include "platform/os2.h"

// Closes the window as WM_CLOSE does, for a signal that asks the program to
// end: nobody may be there to answer a box, so a save that fails says so on
// stderr and ends the program with exit code 1 (WM_QUIT's first parameter).
#define HVM_SIGNALCLOSE (WM_USER + 1)

// The system clock or the system's zone changed: the clocks tick at once.
#define HVM_TIMECHANGED (WM_USER + 2)

// Under a simulated clock: HVM_HOLDCLOCK stops the clock and writes what
// the clocks show to standard output (PrintClockReport), so that the window
// can be compared at that instant; HVM_RUNCLOCK lets the clock run on.
#define HVM_HOLDCLOCK (WM_USER + 3)
#define HVM_RUNCLOCK (WM_USER + 4)

// Sent by the timer after the clocks showed a new instant: what tells the
// times besides the panels follows them.
#define HVM_TICKED (WM_USER + 5)

// Another start on the same settings file asks for this window: it comes
// to the front, shown and restored.
#define HVM_RAISE (WM_USER + 8)
