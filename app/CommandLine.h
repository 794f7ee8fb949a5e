// The command line: without arguments the program opens its window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class CommandAction { RunWindow, Print, Snapshot, FindPlace, ShowHelp, ShowVersion, BadUsage };

#define SNAPSHOT_MAX_SIDE 4096

struct CommandLine {
    CommandAction action = CommandAction::RunWindow;
    std::optional<int64_t> at;  // --at: seconds since 1970 UTC
    std::string profile;        // --profile: the settings file instead of the usual one
    std::string snapshotFile;   // --snapshot: the PNG file to write
    std::string placeText;      // --find-place: the beginning of a place's name
    int snapshotCx = 0;         // --size: 1 … SNAPSHOT_MAX_SIDE pixels; 0 when not given
    int snapshotCy = 0;
    std::string error;          // for BadUsage: what was wrong, one line
    // Qt's own options with their values, in order, for the window layer
    std::vector<std::string> desktopOptions;
};

// Takes main's arguments; an unknown option, a missing value, an
// unreadable time or a settings file name too long to keep gives BadUsage.
// Qt's standard options are kept, in order, for the window layer.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Reads seconds since 1970 ("1719835200") or an ISO 8601 UTC time
// ("2024-07-01T12:00:00Z", seconds optional) that the clocks can show,
// 1970-01-01T00:00:01Z to 2106-02-07T06:28:15Z; nothing on anything else.
std::optional<int64_t> ParseTimeArgument(const std::string& text);

// Reads "WxH" ("250x175"), each side 1 … SNAPSHOT_MAX_SIDE pixels; false,
// leaving cx and cy alone, on anything else.
bool ParseSizeArgument(const std::string& text, int& cx, int& cy);

// The text printed by --version: the version and the licence.
std::string VersionText();

// The usage text printed by --help.
std::string UsageText();
