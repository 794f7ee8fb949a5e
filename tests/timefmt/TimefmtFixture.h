// A panel's instance data with its conversion and locale objects, and the
// national settings read from a small profile file instead of the locale.
#pragma once

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "platform/prf/pmshl.h"
#include "record/PanelInstance.h"
#include "tests/support/RequireLocale.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/UtcTime.h"
#include "timefmt/NationalSettings.h"
#include "timefmt/TextFormat.h"

namespace timefmttest {

// The panel's own conversion object: display code page, "?" for the rest.
constexpr const char16_t* kPanelUconv = u"@map=display,path=no,subuni=\\x003F";

inline std::u16string U16(const UniChar* text)
{
    std::u16string out;
    for (; text && *text; ++text) out.push_back(char16_t(*text));
    return out;
}

// The UTF-8 form of a UCS-2 text: what the 8-bit fields hold on a UTF-8 display.
inline std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// A broken-down local time; month 1 … 12 and the full year, as people write them.
inline struct tm MakeTime(int hour, int minute, int second, int year = 2024, int month = 7, int day = 4)
{
    const time_t t = static_cast<time_t>(Utc(year, month, day, hour, minute, second));
    struct tm time {};
    gmtime_r(&t, &time);  // with the weekday and the day of the year
    return time;
}

class PanelFormatTest : public ::testing::Test {
protected:
    // A UTF-8 display everywhere, whatever the caller's locale; put back afterwards.
    ScopedEnv lcAll{"LC_ALL", nullptr};
    ScopedEnv lcCtype{"LC_CTYPE", nullptr};
    ScopedEnv lcTime{"LC_TIME", nullptr};
    ScopedEnv lang{"LANG", "C.UTF-8"};

    void SetUp() override
    {
        std::memset(&inst, 0, sizeof inst);
        SetUconv(kPanelUconv);
        UseNational({});
    }

    void TearDown() override
    {
        UniFreeLocaleObject(inst.locale);
        UniFreeUconvObject(inst.uconv);
        PrfSetUserProfileFile(nullptr);
    }

    void SetUconv(const char16_t* name)
    {
        UniFreeUconvObject(inst.uconv);
        inst.uconv = nullptr;
        ASSERT_EQ(UniCreateUconvObject(name, &inst.uconv), ULS_SUCCESS);
    }

    // nullptr: the panel has no locale object.
    void UseLocale(const char* name)
    {
        UniFreeLocaleObject(inst.locale);
        inst.locale = nullptr;
        if (!name) return;
        if (std::strcmp(name, "univ") != 0) RequireLocale(name);
        ASSERT_EQ(UniCreateLocaleObject(UNI_MBS_STRING_POINTER, name, &inst.locale), ULS_SUCCESS) << name;
    }

    // The user profile's PM_Default_National holds exactly these texts.
    void UseNational(const std::map<std::string, std::string>& values)
    {
        const std::string path = dir.File("national" + std::to_string(++files) + ".ini");
        HINI hini = PrfOpenProfile(0, path.c_str());
        ASSERT_NE(hini, NULLHANDLE);
        for (const auto& [key, text] : values) PrfWriteProfileString(hini, WTD_NATIONAL_APP, key.c_str(), text.c_str());
        ASSERT_TRUE(PrfCloseProfile(hini));
        ASSERT_TRUE(PrfSetUserProfileFile(path.c_str()));
    }

    void SetFlags(ULONG fl)
    {
        inst.flFlags = fl;
        RefreshFormats(&inst);
    }

    // The time text of a panel that has shown nothing yet.
    std::u16string FreshTimeText(const struct tm& time)
    {
        inst.uniTime[0] = 0;
        inst.szTime[0] = 0;
        EXPECT_EQ(FormatTimeText(&inst, &time, inst.uniTime, inst.szTime), 1u);
        return U16(inst.uniTime);
    }

    std::u16string FreshDateText(const struct tm& time)
    {
        inst.uniDate[0] = 0;
        inst.szDate[0] = 0;
        EXPECT_EQ(FormatDateText(&inst, &time), 1u);
        return U16(inst.uniDate);
    }

    void SetTimeFormat(const char16_t* format) { UniStrcpy(inst.uniTimeFormat, format); }
    void SetDateFormat(const char16_t* format) { UniStrcpy(inst.uniDateFormat, format); }

    WTDPANELINST inst;
    ScratchDir dir;
    int files = 0;
};

}  // namespace timefmttest
