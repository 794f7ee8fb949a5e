#include "app/CommandLine.h"

#include <cstring>

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            cl.action = CommandAction::ShowHelp;
            return cl;
        }
        if (!std::strcmp(arg, "--version")) {
            cl.action = CommandAction::ShowVersion;
            return cl;
        }
        cl.action = CommandAction::BadUsage;
        cl.error = std::string(arg[0] == '-' ? "unknown option: " : "unexpected argument: ") + arg;
        return cl;
    }
    return cl;
}

const char* UsageText()
{
    return "Usage: horaveld [OPTION]\n"
           "A world clock: the time and date of up to twelve places.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "Without options the clock window opens.\n";
}
