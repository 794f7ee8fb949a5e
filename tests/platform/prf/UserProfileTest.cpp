// HINI_USERPROFILE: answered by a profile file, else by the provider, else empty.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/prf/PrfFixture.h"

using namespace std::string_literals;
using prftest::Get;

namespace {

constexpr const char* kNational = "PM_Default_National";

class UserProfile : public ::testing::Test {
protected:
    // Without this the user's locale answers (PrfNationalSettingsProvider).
    void SetUp() override { PrfSetUserProfileProvider({}); }
    // Back to what a fresh process starts with, for the cases that follow.
    void TearDown() override
    {
        PrfSetUserProfileFile(nullptr);
        PrfSetUserProfileProvider(PrfNationalSettingsProvider(""));
    }

    // A provider answering from a map, recording what it was asked.
    void Provide(std::map<std::pair<std::string, std::string>, std::string> values)
    {
        PrfSetUserProfileProvider([this, values = std::move(values)](std::string_view app, std::string_view key)
                                      -> std::optional<std::string> {
            asked.emplace_back(app, key);
            auto it = values.find({std::string(app), std::string(key)});
            if (it == values.end()) return std::nullopt;
            return it->second;
        });
    }

    std::string MakeProfileFile(std::map<std::string, std::string> national)
    {
        std::string path = dir.File("user.ini");
        HINI hini = PrfOpenProfile(0, path.c_str());
        EXPECT_NE(hini, NULLHANDLE);
        for (const auto& [key, text] : national) PrfWriteProfileString(hini, kNational, key.c_str(), text.c_str());
        PrfWriteProfileString(hini, "PM_Colors", "Background", "255 255 255");
        EXPECT_TRUE(PrfCloseProfile(hini));
        return path;
    }

    std::string Text(HINI hini, const char* key, const char* defaultText)
    {
        char buffer[32];
        PrfQueryProfileString(hini, kNational, key, defaultText, buffer, sizeof buffer);
        return buffer;
    }

    prftest::ScratchDir dir;
    std::vector<std::pair<std::string, std::string>> asked;
};

TEST_F(UserProfile, WithoutSourceFindsNothing)
{
    for (HINI hini : {HINI_USERPROFILE, HINI_PROFILE}) {
        EXPECT_EQ(PrfQueryProfileInt(hini, kNational, "iTime", 1), 1);
        EXPECT_EQ(Text(hini, "s1159", "AM"), "AM");
        ULONG size = 4;
        EXPECT_FALSE(PrfQueryProfileSize(hini, kNational, "iTime", &size));
        EXPECT_FALSE(PrfQueryProfileSize(hini, nullptr, nullptr, &size));
    }
}

TEST_F(UserProfile, ProviderAnswersValueQueries)
{
    Provide({
        {{kNational, "iTime"}, "0\0"s},
        {{kNational, "s1159"}, "vorm.\0"s},
        {{kNational, "sTime"}, "."},  // without its NUL
        {{kNational, "sDate"}, "\0"s},
        {{"Other", "iTime"}, "5\0"s},
    });
    struct Row {
        const char* name;
        const char* key;
        const char* defaultText;
        std::string expected;
    } texts[] = {
        {"text with its NUL", "s1159", "AM", "vorm."},
        {"text without its NUL", "sTime", ":", "."},
        {"empty text is not missing", "sDate", "/", ""},
        {"missing text gives the default", "s2359", "PM", "PM"},
    };
    for (HINI hini : {HINI_USERPROFILE, HINI_PROFILE}) {
        for (const Row& r : texts) EXPECT_EQ(Text(hini, r.key, r.defaultText), r.expected) << r.name;
        EXPECT_EQ(PrfQueryProfileInt(hini, kNational, "iTime", 1), 0);
        EXPECT_EQ(PrfQueryProfileInt(hini, kNational, "iDate", 2), 2);
        EXPECT_EQ(Get(hini, kNational, "iTime"), "0\0"s);
    }
    EXPECT_EQ(asked.front(), std::make_pair(std::string(kNational), std::string("s1159")));

    // A provider has no lists; they are not asked of it.
    asked.clear();
    ULONG size = 1;
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, nullptr, nullptr, &size));
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, kNational, nullptr, &size));
    EXPECT_TRUE(asked.empty());
}

TEST_F(UserProfile, FileAnswersEverythingAndTakesPrecedence)
{
    Provide({{{kNational, "iTime"}, "0\0"s}, {{kNational, "s2359"}, "nachm.\0"s}});
    std::string path = MakeProfileFile({{"iTime", "1"}, {"sTime", "h"}, {"iDate", "1"}});
    ASSERT_TRUE(PrfSetUserProfileFile(path.c_str()));

    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, kNational, "iTime", 7), 1);
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, kNational, "iDate", 7), 1);
    EXPECT_EQ(Text(HINI_USERPROFILE, "sTime", ":"), "h");
    EXPECT_EQ(Text(HINI_USERPROFILE, "s2359", "PM"), "PM") << "a key missing from the file went to the provider";
    EXPECT_EQ(Get(HINI_USERPROFILE, nullptr, nullptr), prftest::List({kNational, "PM_Colors"}));
    EXPECT_EQ(Get(HINI_USERPROFILE, kNational, nullptr), prftest::List({"iDate", "iTime", "sTime"}));
    EXPECT_TRUE(asked.empty());

    ASSERT_TRUE(PrfSetUserProfileFile(nullptr));
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, kNational, "iTime", 7), 0) << "the provider again";
    EXPECT_EQ(Text(HINI_USERPROFILE, "s2359", "PM"), "nachm.");
}

TEST_F(UserProfile, FileSeesLaterSavesOfThatFile)
{
    std::string path = MakeProfileFile({{"iTime", "1"}});
    ASSERT_TRUE(PrfSetUserProfileFile(path.c_str()));
    HINI writer = PrfOpenProfile(0, path.c_str());
    ASSERT_TRUE(PrfWriteProfileString(writer, kNational, "iTime", "0"));
    ASSERT_TRUE(PrfCloseProfile(writer)) << "the user profile blocked a save of its file";
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, kNational, "iTime", 7), 0);
}

TEST_F(UserProfile, UnusableFileIsRefusedAndLeavesNoFile)
{
    Provide({{{kNational, "iTime"}, "0\0"s}});
    std::string good = MakeProfileFile({{"iTime", "1"}});
    ASSERT_TRUE(PrfSetUserProfileFile(good.c_str()));

    std::string missing = dir.File("nowhere.ini");
    EXPECT_FALSE(PrfSetUserProfileFile(missing.c_str()));
    EXPECT_FALSE(std::filesystem::exists(missing)) << "the user profile file was created";
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, kNational, "iTime", 7), 0) << "a refused file must leave the provider answering";

    std::string garbage = dir.File("garbage.ini");
    prftest::WriteBytes(garbage, "iTime=1\n");
    EXPECT_FALSE(PrfSetUserProfileFile(garbage.c_str()));
    EXPECT_EQ(prftest::ReadBytes(garbage), "iTime=1\n");
}

TEST_F(UserProfile, IsReadOnly)
{
    std::string path = MakeProfileFile({{"iTime", "1"}});
    const std::string before = prftest::ReadBytes(path);
    ASSERT_TRUE(PrfSetUserProfileFile(path.c_str()));
    for (HINI hini : {HINI_USERPROFILE, HINI_PROFILE}) {
        EXPECT_FALSE(PrfWriteProfileString(hini, kNational, "iTime", "0"));
        EXPECT_FALSE(PrfWriteProfileData(hini, kNational, "iTime", nullptr, 0));
        EXPECT_FALSE(PrfWriteProfileData(hini, kNational, nullptr, nullptr, 0));
        EXPECT_FALSE(PrfCloseProfile(hini));
    }
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, kNational, "iTime", 7), 1) << "lost by a close";
    EXPECT_TRUE(prftest::ReadBytes(path) == before);
}

}  // namespace
