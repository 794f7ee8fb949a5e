// The clock window as a picture (--snapshot), made without a display.
#pragma once

#include <cstdint>
#include <optional>

// Creates the main window with the clocks of the settings profile as the
// start does, but off screen, without a question and without writing the
// profile; gives the frame cx × cy pixels (0 × 0: the saved size, else
// 250 × 175), the clocks the time (now when none is given), and writes the
// window to pszFile as PNG. Returns the process exit code: 0, or 1 with a
// message on stderr when the window cannot be made or the file written.
int SnapshotClocks(const char* pszFile, std::optional<int64_t> at, int cx, int cy);
