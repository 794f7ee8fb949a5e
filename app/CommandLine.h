// The command line: without arguments the program opens its window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class CommandAction { RunWindow, Print, ShowHelp, ShowVersion, BadUsage };

struct CommandLine {
    CommandAction action = CommandAction::RunWindow;
    std::optional<int64_t> at;  // --at: seconds since 1970 UTC
    std::string profile;        // --profile: the settings file instead of the usual one
    std::string error;          // for BadUsage: what was wrong, one line
};

// Takes main's arguments; an unknown option, a missing value or an
// unreadable time gives BadUsage.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Reads seconds since 1970 ("1719835200") or an ISO 8601 UTC time
// ("2024-07-01T12:00:00Z", seconds optional); nothing on anything else.
std::optional<int64_t> ParseTimeArgument(const std::string& text);

// The usage text printed by --help.
const char* UsageText();
