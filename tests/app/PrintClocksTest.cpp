// --print: one line of seven tab-separated fields per clock, whatever the
// texts of the clock hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/PrintClocks.h"
#include "app/SettingsProfile.h"
#include "platform/win/pmext.h"
#include "record/PanelData.h"
#include "resources/Resources.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/UtcTime.h"

namespace {

class PrintClocksTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string path = dir.File("horaveld.ini");
    ScopedEnv lang{"LANG", "C.UTF-8"};
    ScopedEnv all{"LC_ALL", "C.UTF-8"};

    void SetUp() override
    {
        WinBindModuleResources(NULLHANDLE, &ProgramResources);
        SetSettingsProfileFile(path.c_str());
    }
    void TearDown() override
    {
        SetSettingsProfileFile(nullptr);
        WinUseSystemClock();
    }

    // One clock in Tokyo with the universal locale's names and custom formats.
    static WTDPANELDATA TokyoClock(const std::u16string& desc, const char16_t* timeFormat = u"%H:%M:%S",
                                   const char16_t* dateFormat = u"%Y-%m-%d")
    {
        WTDPANELDATA d;
        InitDefaultPanelData(&d, "Asia/Tokyo", nullptr);
        d.flFlags = WTDF_LINES | WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM;
        std::strcpy(d.szLocale, "univ");
        std::memset(d.uniDesc, 0, sizeof d.uniDesc);
        for (size_t i = 0; i < desc.size(); ++i) d.uniDesc[i] = desc[i];
        UniStrcpy(d.uniTimeFormat, timeFormat);
        UniStrcpy(d.uniDateFormat, dateFormat);
        return d;
    }

    void SaveClock(const WTDPANELDATA& d)
    {
        BYTE record[WTD_RECORD_SIZE];
        PackPanelData(&d, record);
        const USHORT count = 1;
        std::remove(path.c_str());
        HINI hini = PrfOpenProfile(NULLHANDLE, path.c_str());
        ASSERT_NE(hini, NULLHANDLE);
        PrfWriteProfileData(hini, PRF_APP_CLOCKDATA, "Count", &count, sizeof count);
        PrfWriteProfileData(hini, PRF_APP_CLOCKDATA, "WTDPanel00", record, sizeof record);
        ASSERT_TRUE(PrfCloseProfile(hini));
    }

    // Everything --print writes.
    static std::string Printed(std::optional<int64_t> at = kJuly1Noon)
    {
        std::FILE* out = std::tmpfile();
        EXPECT_NE(out, nullptr);
        if (!out) return {};
        EXPECT_EQ(PrintClocks(at, out), 0);
        std::string text;
        std::rewind(out);
        for (int c; (c = std::fgetc(out)) != EOF;) text += char(c);
        std::fclose(out);
        return text;
    }
};

// A description of more characters than the panel's 8-bit field holds in
// UTF-8 still prints whole.
TEST_F(PrintClocksTest, LongDescriptionsInWideScriptsPrintWhole)
{
    std::string expected;
    std::u16string desc;
    for (int i = 0; i < 100; ++i) {
        desc += u'\u6642';  // 時, three bytes in UTF-8
        expected += "\xE6\x99\x82";
    }
    SaveClock(TokyoClock(desc));
    EXPECT_EQ(Printed(), "1\t" + expected + "\t21:00:00\t2024-07-01\t\t\t\n");
}

TEST_F(PrintClocksTest, ControlCharactersInTextsArePrintedAsSpaces)
{
    struct Row {
        const char* name;
        WTDPANELDATA clock;
        std::string line;
    } rows[] = {
        {"a tab in the description", TokyoClock(u"Paris\tFrance"), "1\tParis France\t21:00:00\t2024-07-01\t\t\t\n"},
        {"a line break in the description", TokyoClock(u"Two\r\nlines"), "1\tTwo  lines\t21:00:00\t2024-07-01\t\t\t\n"},
        {"escape, delete and C1 controls", TokyoClock(u"a\x1B[1mb\x7F\x85\x9B"),
         "1\ta [1mb   \t21:00:00\t2024-07-01\t\t\t\n"},
        {"line and paragraph separators", TokyoClock(u"a\u2028b\u2029c"), "1\ta b c\t21:00:00\t2024-07-01\t\t\t\n"},
        {"tab and line break in the time format", TokyoClock(u"Tokyo", u"%H\t%M\n"),
         "1\tTokyo\t21 00 \t2024-07-01\t\t\t\n"},
        {"carriage return in the date format", TokyoClock(u"Tokyo", u"%H:%M", u"%Y\r%m"),
         "1\tTokyo\t21:00\t2024 07\t\t\t\n"},
        {"other characters are kept", TokyoClock(u"Tōkyō \u6771\u4EAC ·"),
         "1\tT\xC5\x8Dky\xC5\x8D \xE6\x9D\xB1\xE4\xBA\xAC \xC2\xB7\t21:00:00\t2024-07-01\t\t\t\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SaveClock(r.clock);
        EXPECT_EQ(Printed(), r.line);
    }
}

// Without --at the clocks show the program's clock, simulated or not.
TEST_F(PrintClocksTest, WithoutATimeTheClocksShowTheProgramsClock)
{
    SaveClock(TokyoClock(u"Tokyo"));
    ASSERT_TRUE(WinSetSimulatedClock(kJuly1Noon * 1000, 60));
    ASSERT_TRUE(WinHoldClock(TRUE));
    EXPECT_EQ(Printed(std::nullopt), "1\tTokyo\t21:00:00\t2024-07-01\t\t\t\n");
}

}  // namespace
