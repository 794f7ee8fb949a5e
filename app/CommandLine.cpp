#include "app/CommandLine.h"

#include <cstdio>
#include <cstring>

#include "app/AppData.h"
#include "platform/win/pmext.h"
#include "record/Calendar.h"
#include "resources/Resources.h"

namespace {

bool AllDigits(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Reads the digits of s at [pos, pos + n); -1 when any is not a digit.
int Digits(const std::string& s, size_t pos, size_t n)
{
    if (pos + n > s.size()) return -1;
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// Reads "YYYY-MM-DDTHH:MM[:SS]Z"; nothing on any other form or a field out of range.
std::optional<int64_t> ParseIsoUtc(const std::string& s)
{
    if (s.size() != 17 && s.size() != 20) return std::nullopt;
    const bool withSeconds = s.size() == 20;
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s.back() != 'Z') return std::nullopt;
    if (withSeconds && s[16] != ':') return std::nullopt;
    const int y = Digits(s, 0, 4), mo = Digits(s, 5, 2), d = Digits(s, 8, 2), h = Digits(s, 11, 2),
              mi = Digits(s, 14, 2), sec = withSeconds ? Digits(s, 17, 2) : 0;
    if (y < 0 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 ||
        mi < 0 || mi > 59 || sec < 0 || sec > 59)
        return std::nullopt;
    return DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + sec;
}

// The clocks take whole seconds from 1970 as an unsigned 32-bit number, and 0 is no time.
bool ClocksCanShow(int64_t t)
{
    return t >= 1 && t <= 0xFFFFFFFFLL;
}

}  // namespace

std::optional<int64_t> ParseTimeArgument(const std::string& text)
{
    std::optional<int64_t> t;
    if (AllDigits(text)) {
        if (text.size() <= 12) t = std::stoll(text);
    } else {
        t = ParseIsoUtc(text);
    }
    if (t && !ClocksCanShow(*t)) t.reset();
    return t;
}

bool ParseSizeArgument(const std::string& text, int& cx, int& cy)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::string width = text.substr(0, x), height = text.substr(x + 1);
    if (!AllDigits(width) || !AllDigits(height) || width.size() > 4 || height.size() > 4) return false;
    const int w = std::stoi(width), h = std::stoi(height);
    if (w < 1 || h < 1 || w > SNAPSHOT_MAX_SIDE || h > SNAPSHOT_MAX_SIDE) return false;
    cx = w;
    cy = h;
    return true;
}

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine cl;
    auto bad = [&cl](std::string message) {
        cl.action = CommandAction::BadUsage;
        cl.error = std::move(message);
        return cl;
    };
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
        if (!std::strcmp(arg, "--print")) {
            if (cl.action == CommandAction::Snapshot) return bad("--print and --snapshot cannot be combined");
            if (cl.action == CommandAction::FindPlace) return bad("--find-place goes with no other action");
            cl.action = CommandAction::Print;
        } else if (!std::strcmp(arg, "--snapshot")) {
            if (cl.action == CommandAction::Print) return bad("--print and --snapshot cannot be combined");
            if (cl.action == CommandAction::FindPlace) return bad("--find-place goes with no other action");
            if (i + 1 >= argc || !argv[i + 1][0]) return bad("--snapshot needs a file");
            cl.action = CommandAction::Snapshot;
            cl.snapshotFile = argv[++i];
        } else if (!std::strcmp(arg, "--find-place")) {
            if (cl.action != CommandAction::RunWindow) return bad("--find-place goes with no other action");
            if (i + 1 >= argc) return bad("--find-place needs the beginning of a place's name");
            cl.action = CommandAction::FindPlace;
            cl.placeText = argv[++i];
        } else if (!std::strcmp(arg, "--size")) {
            if (i + 1 >= argc) return bad("--size needs a size such as 250x175");
            if (!ParseSizeArgument(argv[++i], cl.snapshotCx, cl.snapshotCy))
                return bad(std::string("cannot read the size '") + argv[i] + "' (WIDTHxHEIGHT, each 1 to 4096)");
        } else if (!std::strcmp(arg, "--at")) {
            if (i + 1 >= argc) return bad("--at needs a time");
            cl.at = ParseTimeArgument(argv[++i]);
            // The clocks take 0 for no time, so the range starts a second later.
            if (!cl.at) return bad(std::string("cannot read the time '") + argv[i] +
                                   "' (seconds since 1970 from 1 to 4294967295, or YYYY-MM-DDTHH:MM:SSZ "
                                   "from 1970-01-01T00:00:01Z to 2106-02-07T06:28:15Z)");
        } else if (!std::strcmp(arg, "--profile")) {
            if (i + 1 >= argc || !argv[i + 1][0]) return bad("--profile needs a file");
            // Cut to what the settings can hold, the name would be another file's.
            if (std::strlen(argv[i + 1]) >= CCH_PROFILEPATH)
                return bad("the file name after --profile is too long (at most " +
                           std::to_string(CCH_PROFILEPATH - 1) + " bytes)");
            cl.profile = argv[++i];
        } else if (const ULONG n = WinQueryDesktopOption(arg)) {
            if (i + int(n) > argc) return bad(std::string(arg) + " needs a value");
            cl.desktopOptions.insert(cl.desktopOptions.end(), argv + i, argv + i + n);
            i += int(n) - 1;
        } else {
            return bad(std::string(arg[0] == '-' ? "unknown option: " : "unexpected argument: ") + arg);
        }
    }
    if (cl.at && cl.action != CommandAction::Print && cl.action != CommandAction::Snapshot)
        return bad("--at goes with --print or --snapshot");
    if (cl.snapshotCx && cl.action != CommandAction::Snapshot) return bad("--size goes with --snapshot");
    return cl;
}

const char* VersionText()
{
    return "horaveld " PROGRAM_VERSION "\n"
           "Copyright (C) " PROGRAM_YEARS " the Horaveld developers\n"
           "License " PROGRAM_LICENSE ": GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

const char* UsageText()
{
    return "Usage: horaveld [OPTION]...\n"
           "A world clock: the time and date of up to twelve places.\n"
           "\n"
           "      --print         print each clock as a tab-separated line and exit:\n"
           "                      number, description, time, date, sunrise, sunset, day/night;\n"
           "                      control characters in the texts are printed as spaces\n"
           "      --snapshot FILE draw the clock window into the PNG file FILE and exit\n"
           "      --size WxH      the window's size for --snapshot (default: the saved size)\n"
           "      --at TIME       the time to show instead of now, with --print or --snapshot:\n"
           "                      seconds since 1970 (1 to 4294967295) or UTC as\n"
           "                      2024-07-01T12:00:00Z (1970-01-01T00:00:01Z to\n"
           "                      2106-02-07T06:28:15Z)\n"
           "      --find-place TEXT\n"
           "                      print up to 10 places whose names begin with TEXT and\n"
           "                      exit (1 when there is none), one tab-separated line each:\n"
           "                      name, state, country, zone, latitude, longitude, population\n"
           "      --profile FILE  keep the settings in FILE instead of the usual file\n"
           "  -h, --help          show this help and exit\n"
           "      --version       show the version and exit\n"
           "\n"
           "Without options the clock window opens. Qt's standard options, such as\n"
           "-style fusion, -platform wayland or -display :1, are accepted and passed\n"
           "on to Qt.\n"
           "\n"
           "Environment, for tests and benchmarks:\n"
           "  HORAVELD_SIMULATED_TIME=START,SPEED\n"
           "                      the clocks start at START (as --at takes it) and run\n"
           "                      SPEED (1 to 1000000) times as fast as real time, such\n"
           "                      as 2026-01-01T00:00:00Z,60 (a minute each second);\n"
           "                      a value that cannot be read ends the program (exit\n"
           "                      code 2). The window then also answers SIGUSR1: it\n"
           "                      holds the clock and prints a line of \"at\", the\n"
           "                      instant and the number of ticks so far, parted by\n"
           "                      tabs, the clocks as --print does and an empty line;\n"
           "                      SIGUSR2 lets the clock run on.\n"
           "\n"
           "The settings are kept in $XDG_CONFIG_HOME/horaveld/horaveld.ini\n"
           "(~/.config/horaveld/horaveld.ini). A horaveld.ini that lies beside the\n"
           "program is used instead, and saved there when it can be written; one that\n"
           "cannot be written gives the first settings of the user's own file. None is\n"
           "ever created beside the program.\n";
}
