// The one place that lists the controls the window layer provides: those
// every anchor block has, and those a library brings when the program loads
// it. A new control adds its register function to one of the two tables.
#pragma once

#include <span>

#include "platform/os2def.h"

namespace pmwin {

// Registers one control class (WinRegisterClass for a widget-backed class).
using ControlStart = BOOL (*)();

// Forgets the classes a library registered.
using ControlStop = void (*)();

// A library the program may load with WinLoadLibrary. Its classes stay
// until the anchor block ends, when the stop function forgets them, so that
// the next session starts without them as a new process would.
struct LibraryStart {
    const char* name;    // upper case, without path or extension
    ControlStart start;  // registers the library's classes; nullptr: none yet
    ControlStop stop;    // nullptr: nothing to forget
};

// Registers the built-in controls; WinInitialize calls it once per anchor block.
void registerBuiltinControls();

// The libraries WinLoadLibrary knows.
std::span<const LibraryStart> knownLibraries();

}  // namespace pmwin
