#include "app/CommandLine.h"

#include <cstdio>
#include <cstring>

#include "app/AppData.h"
#include "app/MessageHelpers.h"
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
    // The message in the user's language, the English one when the string
    // table is not bound.
    auto bad = [&cl](ULONG idMessage, PCSZ pszMessage, auto... args) {
        cl.action = CommandAction::BadUsage;
        cl.error = LoadedText(idMessage, pszMessage, args...);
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
            if (cl.action == CommandAction::Snapshot)
                return bad(IDS_CMD_PRINT_AND_SNAPSHOT, "--print and --snapshot cannot be combined");
            if (cl.action == CommandAction::FindPlace)
                return bad(IDS_CMD_FIND_PLACE_ALONE, "--find-place goes with no other action");
            cl.action = CommandAction::Print;
        } else if (!std::strcmp(arg, "--snapshot")) {
            if (cl.action == CommandAction::Print)
                return bad(IDS_CMD_PRINT_AND_SNAPSHOT, "--print and --snapshot cannot be combined");
            if (cl.action == CommandAction::FindPlace)
                return bad(IDS_CMD_FIND_PLACE_ALONE, "--find-place goes with no other action");
            if (i + 1 >= argc || !argv[i + 1][0]) return bad(IDS_CMD_SNAPSHOT_FILE, "--snapshot needs a file");
            cl.action = CommandAction::Snapshot;
            cl.snapshotFile = argv[++i];
        } else if (!std::strcmp(arg, "--find-place")) {
            if (cl.action != CommandAction::RunWindow)
                return bad(IDS_CMD_FIND_PLACE_ALONE, "--find-place goes with no other action");
            if (i + 1 >= argc)
                return bad(IDS_CMD_FIND_PLACE_TEXT, "--find-place needs the beginning of a place's name");
            cl.action = CommandAction::FindPlace;
            cl.placeText = argv[++i];
        } else if (!std::strcmp(arg, "--size")) {
            if (i + 1 >= argc) return bad(IDS_CMD_SIZE_NEEDED, "--size needs a size such as 250x175");
            if (!ParseSizeArgument(argv[++i], cl.snapshotCx, cl.snapshotCy))
                return bad(IDS_CMD_SIZE_UNREADABLE, "cannot read the size '%s' (WIDTHxHEIGHT, each 1 to 4096)",
                           argv[i]);
        } else if (!std::strcmp(arg, "--at")) {
            if (i + 1 >= argc) return bad(IDS_CMD_AT_NEEDED, "--at needs a time");
            cl.at = ParseTimeArgument(argv[++i]);
            // The clocks take 0 for no time, so the range starts a second later.
            if (!cl.at)
                return bad(IDS_CMD_AT_UNREADABLE,
                           "cannot read the time '%s' (seconds since 1970 from 1 to 4294967295, or "
                           "YYYY-MM-DDTHH:MM:SSZ from 1970-01-01T00:00:01Z to 2106-02-07T06:28:15Z)",
                           argv[i]);
        } else if (!std::strcmp(arg, "--profile")) {
            if (i + 1 >= argc || !argv[i + 1][0]) return bad(IDS_CMD_PROFILE_FILE, "--profile needs a file");
            // Cut to what the settings can hold, the name would be another file's.
            if (std::strlen(argv[i + 1]) >= CCH_PROFILEPATH)
                return bad(IDS_CMD_PROFILE_TOO_LONG, "the file name after --profile is too long (at most %u bytes)",
                           unsigned(CCH_PROFILEPATH - 1));
            cl.profile = argv[++i];
        } else if (const ULONG n = WinQueryDesktopOption(arg)) {
            if (i + int(n) > argc) return bad(IDS_CMD_NEEDS_VALUE, "%s needs a value", arg);
            cl.desktopOptions.insert(cl.desktopOptions.end(), argv + i, argv + i + n);
            i += int(n) - 1;
        } else {
            if (arg[0] == '-') return bad(IDS_CMD_UNKNOWN_OPTION, "unknown option: %s", arg);
            return bad(IDS_CMD_UNEXPECTED_ARGUMENT, "unexpected argument: %s", arg);
        }
    }
    if (cl.at && cl.action != CommandAction::Print && cl.action != CommandAction::Snapshot)
        return bad(IDS_CMD_AT_ALONE, "--at goes with --print or --snapshot");
    if (cl.snapshotCx && cl.action != CommandAction::Snapshot)
        return bad(IDS_CMD_SIZE_ALONE, "--size goes with --snapshot");
    return cl;
}

std::string VersionText()
{
    return "horaveld " PROGRAM_VERSION "\n" +
           LoadedText(IDS_VERSION_NOTICE,
                      "Copyright (C) %1$s the Horaveld developers\n"
                      "License %2$s: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"
                      "This is free software: you are free to change and redistribute it.\n"
                      "There is NO WARRANTY, to the extent permitted by law.\n",
                      PROGRAM_YEARS, PROGRAM_LICENSE);
}

// Four strings of the table, parted by empty lines.
std::string UsageText()
{
    CHAR sz[4][2048];
    LoadStringOr(NULLHANDLE, IDS_USAGE, "Usage: horaveld [OPTION]...\n", sz[0], sizeof sz[0]);
    LoadStringOr(NULLHANDLE, IDS_USAGE_DESKTOP, "", sz[1], sizeof sz[1]);
    LoadStringOr(NULLHANDLE, IDS_USAGE_ENVIRONMENT, "", sz[2], sizeof sz[2]);
    LoadStringOr(NULLHANDLE, IDS_USAGE_SETTINGS, "", sz[3], sizeof sz[3]);
    std::string text = sz[0];
    for (const char* part : {sz[1], sz[2], sz[3]})
        if (*part) text += std::string("\n") + part;
    return text;
}
