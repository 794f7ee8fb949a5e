// The clocks as text: one tab-separated line per clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "app/AppData.h"

// Creates the clocks of the settings profile as the window would, without
// showing anything or writing the profile, gives them the time (now when none
// is given) and prints them to out. Returns the process exit code.
int PrintClocks(std::optional<int64_t> at, std::FILE* out);

// What the running window's clocks show at the instant ulAt of their last
// tick, for one who checks them from outside: a line of "at", the seconds
// since 1970 and the number of ticks so far, parted by tabs; the clocks'
// lines as PrintClocks writes them; an empty line.
void PrintClockReport(const AppData* pApp, ULONG ulAt, std::FILE* out);
