// The simulated clock of tests and benchmarks: HORAVELD_SIMULATED_TIME
// "START,SPEED" makes the whole program show START (as --at takes it) and
// run SPEED times as fast as real time, its timer included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#define SIMULATED_TIME_VARIABLE "HORAVELD_SIMULATED_TIME"

struct SimulatedTime {
    int64_t startSeconds;  // seconds since 1970 UTC
    uint32_t speed;        // 1 … WIN_CLOCK_MAX_SPEED
};

// Reads "START,SPEED" ("2026-01-01T00:00:00Z,60", "1767225600,3600"):
// START as ParseTimeArgument reads it, SPEED a whole number from 1 to
// WIN_CLOCK_MAX_SPEED; nothing on anything else, spaces included.
std::optional<SimulatedTime> ParseSimulatedTime(const std::string& text);

enum class SimulatedTimeUse { SystemClock, Simulated, Refused };

// Sets the program's clock from HORAVELD_SIMULATED_TIME when it is set and
// not empty. A value that cannot be read is Refused, with a one-line reason
// in error, and the clock stays the system's: the caller ends rather than
// show the real time to one who asked for another.
SimulatedTimeUse UseSimulatedTimeFromEnvironment(std::string& error);
