// The command line: without arguments the program opens its window.
#pragma once

#include <string>

enum class CommandAction { RunWindow, ShowHelp, ShowVersion, BadUsage };

struct CommandLine {
    CommandAction action = CommandAction::RunWindow;
    std::string error;  // for BadUsage: what was wrong, one line
};

// Takes main's arguments; an unknown option or a missing value gives BadUsage.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage text printed by --help.
const char* UsageText();
