#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// The longest settings file name the program keeps, and one byte more.
const std::string kLongestProfile(4095, 'p');
const std::string kTooLongProfile(4096, 'p');

TEST(CommandLineTest, OptionsAndMistakes)
{
    struct Row {
        std::vector<const char*> args;
        CommandAction action;
        const char* error;
    } rows[] = {
        {{"horaveld"}, CommandAction::RunWindow, ""},
        {{"horaveld", "--help"}, CommandAction::ShowHelp, ""},
        {{"horaveld", "-h"}, CommandAction::ShowHelp, ""},
        {{"horaveld", "--version"}, CommandAction::ShowVersion, ""},
        {{"horaveld", "--print"}, CommandAction::Print, ""},
        {{"horaveld", "--print", "--at", "2024-07-01T12:00:00Z"}, CommandAction::Print, ""},
        {{"horaveld", "--at", "1", "--print"}, CommandAction::Print, ""},
        {{"horaveld", "--bogus"}, CommandAction::BadUsage, "unknown option: --bogus"},
        {{"horaveld", "clock.ini"}, CommandAction::BadUsage, "unexpected argument: clock.ini"},
        {{"horaveld", "--print", "--at"}, CommandAction::BadUsage, "--at needs a time"},
        {{"horaveld", "--at", "5"}, CommandAction::BadUsage, "--at goes with --print or --snapshot"},
        {{"horaveld", "--snapshot", "a.png"}, CommandAction::Snapshot, ""},
        {{"horaveld", "--size", "300x100", "--snapshot", "a.png", "--at", "1"}, CommandAction::Snapshot, ""},
        {{"horaveld", "--snapshot"}, CommandAction::BadUsage, "--snapshot needs a file"},
        {{"horaveld", "--snapshot", ""}, CommandAction::BadUsage, "--snapshot needs a file"},
        {{"horaveld", "--size", "300x100"}, CommandAction::BadUsage, "--size goes with --snapshot"},
        {{"horaveld", "--print", "--size", "300x100"}, CommandAction::BadUsage, "--size goes with --snapshot"},
        {{"horaveld", "--snapshot", "a.png", "--size"}, CommandAction::BadUsage, "--size needs a size such as 250x175"},
        {{"horaveld", "--snapshot", "a.png", "--size", "0x100"}, CommandAction::BadUsage,
         "cannot read the size '0x100' (WIDTHxHEIGHT, each 1 to 4096)"},
        {{"horaveld", "--print", "--snapshot", "a.png"}, CommandAction::BadUsage,
         "--print and --snapshot cannot be combined"},
        {{"horaveld", "--snapshot", "a.png", "--print"}, CommandAction::BadUsage,
         "--print and --snapshot cannot be combined"},
        {{"horaveld", "--profile"}, CommandAction::BadUsage, "--profile needs a file"},
        {{"horaveld", "--profile", ""}, CommandAction::BadUsage, "--profile needs a file"},
        {{"horaveld", "--profile", kTooLongProfile.c_str(), "--print"}, CommandAction::BadUsage,
         "the file name after --profile is too long (at most 4095 bytes)"},
        // The range said is the one refused outside of, to the second.
        {{"horaveld", "--print", "--at", "yesterday"}, CommandAction::BadUsage,
         "cannot read the time 'yesterday' (seconds since 1970 from 1 to 4294967295, or YYYY-MM-DDTHH:MM:SSZ "
         "from 1970-01-01T00:00:01Z to 2106-02-07T06:28:15Z)"},
        {{"horaveld", "--print", "--at", "1970-01-01T00:00:00Z"}, CommandAction::BadUsage,
         "cannot read the time '1970-01-01T00:00:00Z' (seconds since 1970 from 1 to 4294967295, or "
         "YYYY-MM-DDTHH:MM:SSZ from 1970-01-01T00:00:01Z to 2106-02-07T06:28:15Z)"},
    };
    for (const Row& r : rows) {
        CommandLine cl = ParseCommandLine(int(r.args.size()), r.args.data());
        EXPECT_EQ(cl.action, r.action) << r.args.back();
        EXPECT_EQ(cl.error, r.error) << r.args.back();
    }
}

TEST(CommandLineTest, AProfileGoesWithTheWindowAndWithPrinting)
{
    struct Row {
        std::vector<const char*> args;
        CommandAction action;
        const char* profile;
    } rows[] = {
        {{"horaveld"}, CommandAction::RunWindow, ""},
        {{"horaveld", "--profile", "my.ini"}, CommandAction::RunWindow, "my.ini"},
        {{"horaveld", "--profile", "a.ini", "--print", "--at", "1"}, CommandAction::Print, "a.ini"},
        {{"horaveld", "--print", "--profile", "--at"}, CommandAction::Print, "--at"},
        {{"horaveld", "--profile", kLongestProfile.c_str()}, CommandAction::RunWindow, kLongestProfile.c_str()},
    };
    for (const Row& r : rows) {
        CommandLine cl = ParseCommandLine(int(r.args.size()), r.args.data());
        EXPECT_EQ(cl.action, r.action) << r.args.back();
        EXPECT_EQ(cl.profile, r.profile) << r.args.back();
    }
}

// Every Qt program takes Qt's own options; they go on to Qt in order, each
// with its value, and leave the rest of the command line as it was.
TEST(CommandLineTest, QtOptionsArePassedOnToQt)
{
    using Options = std::vector<std::string>;
    struct Row {
        const char* name;
        std::vector<const char*> args;
        CommandAction action;
        Options options;
        const char* error;
    } rows[] = {
        {"a style", {"horaveld", "-style", "fusion"}, CommandAction::RunWindow, {"-style", "fusion"}, ""},
        {"the platform and display with two dashes",
         {"horaveld", "--platform", "xcb", "--display", ":1"}, CommandAction::RunWindow,
         {"--platform", "xcb", "--display", ":1"}, ""},
        {"a style joined to its name", {"horaveld", "-style=fusion"}, CommandAction::RunWindow, {"-style=fusion"}, ""},
        {"flags", {"horaveld", "-reverse", "-nograb", "-sync", "-widgetcount"}, CommandAction::RunWindow,
         {"-reverse", "-nograb", "-sync", "-widgetcount"}, ""},
        {"with our own options",
         {"horaveld", "--profile", "a.ini", "-qwindowgeometry", "300x200+10+10", "--print", "-stylesheet", "x.qss"},
         CommandAction::Print, {"-qwindowgeometry", "300x200+10+10", "-stylesheet", "x.qss"}, ""},
        {"an option's value is not an option", {"horaveld", "-qwindowtitle", "--print"}, CommandAction::RunWindow,
         {"-qwindowtitle", "--print"}, ""},
        {"a file named like an option", {"horaveld", "--profile", "-reverse"}, CommandAction::RunWindow, {}, ""},
        {"a value missing", {"horaveld", "-platform"}, CommandAction::BadUsage, {}, "-platform needs a value"},
        {"not one of Qt's", {"horaveld", "-styles", "fusion"}, CommandAction::BadUsage, {}, "unknown option: -styles"},
        {"one dash too many", {"horaveld", "---style", "fusion"}, CommandAction::BadUsage, {},
         "unknown option: ---style"},
    };
    for (const Row& r : rows) {
        CommandLine cl = ParseCommandLine(int(r.args.size()), r.args.data());
        EXPECT_EQ(cl.action, r.action) << r.name;
        EXPECT_EQ(cl.error, r.error) << r.name;
        EXPECT_EQ(cl.desktopOptions, r.options) << r.name;
    }
}

TEST(CommandLineTest, SnapshotsTakeAFileATimeAndASize)
{
    struct Row {
        std::vector<const char*> args;
        const char* file;
        int cx, cy;
        std::optional<int64_t> at;
    } rows[] = {
        {{"horaveld", "--snapshot", "clocks.png"}, "clocks.png", 0, 0, std::nullopt},
        {{"horaveld", "--snapshot", "c.png", "--size", "640x480"}, "c.png", 640, 480, std::nullopt},
        {{"horaveld", "--size", "1x4096", "--at", "60", "--snapshot", "d.png"}, "d.png", 1, 4096, 60},
        {{"horaveld", "--snapshot", "--size"}, "--size", 0, 0, std::nullopt},
    };
    for (const Row& r : rows) {
        CommandLine cl = ParseCommandLine(int(r.args.size()), r.args.data());
        ASSERT_EQ(cl.action, CommandAction::Snapshot) << cl.error;
        EXPECT_EQ(cl.snapshotFile, r.file);
        EXPECT_EQ(cl.snapshotCx, r.cx);
        EXPECT_EQ(cl.snapshotCy, r.cy);
        EXPECT_EQ(cl.at, r.at);
    }
}

TEST(CommandLineTest, FindPlaceTakesTheTextAloneAndNoOtherAction)
{
    struct Row {
        const char* name;
        std::vector<const char*> args;
        CommandAction action;
        const char* textOrError;
    } rows[] = {
        {"a name", {"horaveld", "--find-place", "São Paulo"}, CommandAction::FindPlace, "São Paulo"},
        {"an empty text is still a text", {"horaveld", "--find-place", ""}, CommandAction::FindPlace, ""},
        {"a text like an option", {"horaveld", "--find-place", "--print"}, CommandAction::FindPlace, "--print"},
        {"with a settings file", {"horaveld", "--profile", "a.ini", "--find-place", "new y"},
         CommandAction::FindPlace, "new y"},
        {"no text", {"horaveld", "--find-place"}, CommandAction::BadUsage,
         "--find-place needs the beginning of a place's name"},
        {"after --print", {"horaveld", "--print", "--find-place", "Tokyo"}, CommandAction::BadUsage,
         "--find-place goes with no other action"},
        {"before --print", {"horaveld", "--find-place", "Tokyo", "--print"}, CommandAction::BadUsage,
         "--find-place goes with no other action"},
        {"before --snapshot", {"horaveld", "--find-place", "Tokyo", "--snapshot", "a.png"}, CommandAction::BadUsage,
         "--find-place goes with no other action"},
        {"twice", {"horaveld", "--find-place", "Tokyo", "--find-place", "Seattle"}, CommandAction::BadUsage,
         "--find-place goes with no other action"},
        {"with a time", {"horaveld", "--find-place", "Tokyo", "--at", "1"}, CommandAction::BadUsage,
         "--at goes with --print or --snapshot"},
    };
    for (const Row& r : rows) {
        CommandLine cl = ParseCommandLine(int(r.args.size()), r.args.data());
        EXPECT_EQ(cl.action, r.action) << r.name;
        EXPECT_EQ(r.action == CommandAction::BadUsage ? cl.error : cl.placeText, r.textOrError) << r.name;
    }
}

TEST(CommandLineTest, SizesAreWidthByHeightWithinBounds)
{
    struct Row {
        const char* text;
        bool ok;
        int cx, cy;
    } rows[] = {
        // valid
        {"250x175", true, 250, 175},
        {"640X480", true, 640, 480},
        {"0100x050", true, 100, 50},
        // bounds
        {"1x1", true, 1, 1},
        {"4096x4096", true, 4096, 4096},
        // out of range
        {"0x100", false, 0, 0},
        {"100x0", false, 0, 0},
        {"4097x100", false, 0, 0},
        {"100x99999", false, 0, 0},
        // malformed
        {"", false, 0, 0},
        {"250", false, 0, 0},
        {"x175", false, 0, 0},
        {"250x", false, 0, 0},
        {"250*175", false, 0, 0},
        {"-250x175", false, 0, 0},
        {"250x175x3", false, 0, 0},
        {" 250x175", false, 0, 0},
    };
    for (const Row& r : rows) {
        int cx = 0, cy = 0;
        EXPECT_EQ(ParseSizeArgument(r.text, cx, cy), r.ok) << r.text;
        EXPECT_EQ(cx, r.cx) << r.text;
        EXPECT_EQ(cy, r.cy) << r.text;
    }
}

TEST(CommandLineTest, TimesInBothForms)
{
    struct Row {
        const char* text;
        std::optional<int64_t> seconds;
    } rows[] = {
        {"1", 1},
        {"4294967295", 4294967295},
        {"1719835200", 1719835200},
        {"2024-07-01T12:00:00Z", 1719835200},
        {"2024-07-01T12:00Z", 1719835200},
        {"1970-01-01T00:00:01Z", 1},
        {"2106-02-07T06:28:15Z", 4294967295},
        // Times the clocks cannot show are refused rather than shown as others.
        {"0", std::nullopt},
        {"1970-01-01T00:00:00Z", std::nullopt},
        {"1969-12-31T23:59:59Z", std::nullopt},
        {"2106-02-07T06:28:16Z", std::nullopt},
        {"9999-01-01T00:00:00Z", std::nullopt},
        {"4294967296", std::nullopt},
        {"99999999999", std::nullopt},
        {"2024-07-01T-1:-5Z", std::nullopt},
        {"2024-07-01T+1:05Z", std::nullopt},
        {"2024-7-01T01:05:00Z", std::nullopt},
        {"2024-02-29T23:59:59Z", 1709251199},
        {"2100-03-01T00:00:00Z", 4107542400},
        {"2023-02-29T00:00:00Z", std::nullopt},
        {"2024-13-01T00:00:00Z", std::nullopt},
        {"2024-07-01T24:00:00Z", std::nullopt},
        {"2024-07-01T12:00:00", std::nullopt},
        {"2024-07-01T12:00:00+02:00", std::nullopt},
        {"2024-07-01 12:00:00Z", std::nullopt},
        {"-5", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(ParseTimeArgument(r.text), r.seconds) << r.text;
}

}  // namespace
