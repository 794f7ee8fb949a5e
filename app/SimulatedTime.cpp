#include "app/SimulatedTime.h"

#include <cstdlib>

#include "app/CommandLine.h"
#include "app/MessageHelpers.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"

namespace {

// Reads a whole number 1 … WIN_CLOCK_MAX_SPEED of decimal digits alone.
std::optional<uint32_t> ParseSpeed(const std::string& text)
{
    if (text.empty() || text.size() > 7) return std::nullopt;
    uint32_t speed = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        speed = speed * 10 + static_cast<uint32_t>(c - '0');
    }
    if (speed < 1 || speed > WIN_CLOCK_MAX_SPEED) return std::nullopt;
    return speed;
}

}  // namespace

std::optional<SimulatedTime> ParseSimulatedTime(const std::string& text)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::optional<int64_t> start = ParseTimeArgument(text.substr(0, comma));
    const std::optional<uint32_t> speed = ParseSpeed(text.substr(comma + 1));
    if (!start || !speed) return std::nullopt;
    return SimulatedTime{*start, *speed};
}

SimulatedTimeUse UseSimulatedTimeFromEnvironment(std::string& error)
{
    const char* value = std::getenv(SIMULATED_TIME_VARIABLE);
    if (!value || !*value) return SimulatedTimeUse::SystemClock;
    const std::optional<SimulatedTime> simulated = ParseSimulatedTime(value);
    if (!simulated) {
        error = LoadedText(IDS_SIMULATED_UNREADABLE,
                           "cannot read %1$s='%2$s' (START,SPEED: START as --at takes it, SPEED a whole number from 1 "
                           "to 1000000, such as 2026-01-01T00:00:00Z,60)",
                           SIMULATED_TIME_VARIABLE, value);
        return SimulatedTimeUse::Refused;
    }
    WinSetSimulatedClock(simulated->startSeconds * 1000, simulated->speed);
    return SimulatedTimeUse::Simulated;
}
