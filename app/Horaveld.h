// The entry routine: start-up, the message loop and shutdown.
#pragma once

// Runs the program with its window; returns the process exit code.
int RunHoraveld();
