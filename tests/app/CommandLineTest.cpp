#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace {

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
        {{"horaveld", "--at", "0", "--print"}, CommandAction::Print, ""},
        {{"horaveld", "--bogus"}, CommandAction::BadUsage, "unknown option: --bogus"},
        {{"horaveld", "clock.ini"}, CommandAction::BadUsage, "unexpected argument: clock.ini"},
        {{"horaveld", "--print", "--at"}, CommandAction::BadUsage, "--at needs a time"},
        {{"horaveld", "--at", "5"}, CommandAction::BadUsage, "--at goes with --print"},
        {{"horaveld", "--profile"}, CommandAction::BadUsage, "--profile needs a file"},
        {{"horaveld", "--profile", ""}, CommandAction::BadUsage, "--profile needs a file"},
        {{"horaveld", "--print", "--at", "yesterday"}, CommandAction::BadUsage,
         "cannot read the time 'yesterday' (seconds since 1970 or YYYY-MM-DDTHH:MM:SSZ)"},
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
        {{"horaveld", "--profile", "a.ini", "--print", "--at", "0"}, CommandAction::Print, "a.ini"},
        {{"horaveld", "--print", "--profile", "--at"}, CommandAction::Print, "--at"},
    };
    for (const Row& r : rows) {
        CommandLine cl = ParseCommandLine(int(r.args.size()), r.args.data());
        EXPECT_EQ(cl.action, r.action) << r.args.back();
        EXPECT_EQ(cl.profile, r.profile) << r.args.back();
    }
}

TEST(CommandLineTest, TimesInBothForms)
{
    struct Row {
        const char* text;
        std::optional<int64_t> seconds;
    } rows[] = {
        {"0", 0},
        {"1719835200", 1719835200},
        {"2024-07-01T12:00:00Z", 1719835200},
        {"2024-07-01T12:00Z", 1719835200},
        {"1970-01-01T00:00:00Z", 0},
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
