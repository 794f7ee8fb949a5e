// The clocks as text: one tab-separated line per clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

// Creates the clocks of the settings profile as the window would, without
// showing anything or writing the profile, gives them the time (now when none
// is given) and prints them to out. Returns the process exit code.
int PrintClocks(std::optional<int64_t> at, std::FILE* out);
