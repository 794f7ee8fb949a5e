// A time of day typed for a clock, read as people write it in the clock's
// locale.
#include "TimefmtFixture.h"

#include <map>
#include <string>

#include "timefmt/TimeEntry.h"

namespace {

using timefmttest::PanelFormatTest;

std::string Shown(BOOL fRead, const TIMEOFDAY& t)
{
    if (!fRead) return "refused";
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return sz;
}

TEST(TimeOfDay, TypedTimesAreReadOrRefused)
{
    const DAYHALFNAMES names = {{"vorm.", "AM", nullptr}, {"nachm.", "PM", nullptr}};
    struct Row {
        const char* group;
        const char* text;
        const char* expected;
    } rows[] = {
        {"valid", "9:30", "09:30:00"},
        {"valid", "21:30", "21:30:00"},
        {"valid", " 9:30 pm ", "21:30:00"},
        {"valid", "9:30PM", "21:30:00"},
        {"valid", "9:30 p.m.", "21:30:00"},
        {"valid", "pm 9:30", "21:30:00"},
        {"valid", "9 am", "09:00:00"},
        {"valid", "21", "21:00:00"},
        {"valid", "21.30", "21:30:00"},
        {"valid", "21h30", "21:30:00"},
        {"valid", "21:30:15", "21:30:15"},
        {"valid", "9:30 nachm.", "21:30:00"},
        {"bounds", "0:00", "00:00:00"},
        {"bounds", "23:59:59", "23:59:59"},
        {"bounds", "12:00 am", "00:00:00"},
        {"bounds", "12:30 pm", "12:30:00"},
        {"bounds", "12:59 AM", "00:59:00"},
        {"out of range", "24:00", "refused"},
        {"out of range", "9:60", "refused"},
        {"out of range", "9:30:60", "refused"},
        {"out of range", "0:30 pm", "refused"},
        {"out of range", "13:00 pm", "refused"},
        {"malformed", "", "refused"},
        {"malformed", "pm", "refused"},
        {"malformed", "9:", "refused"},
        {"malformed", "930", "refused"},
        {"malformed", "9:30 xm", "refused"},
        {"malformed", "am 9:30 pm", "refused"},
        {"malformed", "-9:30", "refused"},
    };
    for (const Row& r : rows) {
        TIMEOFDAY t = {-1, -1, -1};
        EXPECT_EQ(Shown(ParseTimeOfDay(r.text, "h", &names, &t), t), r.expected) << r.group << ": \"" << r.text << "\"";
    }
}

class PanelTimeOfDay : public PanelFormatTest {};

TEST_F(PanelTimeOfDay, TheClocksLocaleNamesTheHalvesOfTheDay)
{
    struct Row {
        const char* locale;
        const char* text;
        const char* expected;
    } rows[] = {
        {"en_US.UTF-8", "9:30 PM", "21:30:00"},
        {"en_US.UTF-8", "9:30 pm", "21:30:00"},
        {"de_DE.UTF-8", "21:30", "21:30:00"},
        {"ko_KR.UTF-8", "\uc624\ud6c4 9:30", "21:30:00"},     // 오후 9:30
        {"ja_JP.UTF-8", "\u5348\u524d9:30", "09:30:00"},      // 午前9:30
        {"ja_JP.UTF-8", "\u5348\u5f8c9:30", "21:30:00"},      // 午後9:30
        {"univ", "9:30 pm", "21:30:00"},
    };
    for (const Row& r : rows) {
        UseLocale(r.locale);
        RefreshFormats(&inst);
        TIMEOFDAY t = {};
        EXPECT_EQ(Shown(ParsePanelTimeOfDay(&inst, r.text, &t), t), r.expected) << r.locale << ": " << r.text;
    }
}

// The entry first holds the shown time in the clock's own 12- or 24-hour
// form, and reads back every minute of the day from that form.
TEST_F(PanelTimeOfDay, TheShownFormIsTheClocksAndReadsBack)
{
    const std::map<std::string, std::string> twelve = {{"iTime", "0"}, {"sTime", ":"}, {"s1159", "AM"}, {"s2359", "PM"}};
    struct Row {
        const char* name;
        const char* locale;
        ULONG flags;
        std::map<std::string, std::string> national;
        const char16_t* custom;
        const char* evening;  // 21:05
        const char* midnight;  // 00:30
    } rows[] = {
        {"system, 24 hours", "univ", WTDF_TIME_SYSTEM, {{"iTime", "1"}, {"sTime", ":"}}, nullptr, "21:05", "0:30"},
        {"system, 12 hours", "univ", WTDF_TIME_SYSTEM, twelve, nullptr, "9:05 PM", "12:30 AM"},
        {"system, 12 hours in names and a separator of its own", "univ", WTDF_TIME_SYSTEM,
         {{"iTime", "0"}, {"sTime", "."}, {"s1159", "vorm."}, {"s2359", "nachm."}}, nullptr, "9.05 nachm.", "12.30 vorm."},
        {"locale default, 12 hours", "en_US.UTF-8", 0, twelve, nullptr, "9:05 PM", "12:30 AM"},
        {"locale default, 24 hours", "de_DE.UTF-8", 0, twelve, nullptr, "21:05", "00:30"},
        {"custom, the day's half first", "ko_KR.UTF-8", WTDF_TIME_CUSTOM, twelve, u"%p %I:%M", "\uc624\ud6c4 9:05",
         "\uc624\uc804 12:30"},  // 오후, 오전
        {"custom, 12 hours without the day's half", "univ", WTDF_TIME_CUSTOM, twelve, u"%I.%M", "9:05 PM",
         "12:30 AM"},
        {"custom, 24 hours with the day's half", "univ", WTDF_TIME_CUSTOM, twelve, u"%H:%M %p", "21:05", "00:30"},
        {"custom, no hour", "univ", WTDF_TIME_CUSTOM, twelve, u"%M:%S", "21:05", "00:30"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UseLocale(r.locale);
        UseNational(r.national);
        if (r.custom) UniStrcpy(inst.uniTimeFormat, reinterpret_cast<const UniChar*>(r.custom));
        SetFlags(r.flags);
        CHAR sz[64];
        FormatPanelTimeOfDay(&inst, 21, 5, sz, sizeof sz);
        EXPECT_STREQ(sz, r.evening);
        FormatPanelTimeOfDay(&inst, 0, 30, sz, sizeof sz);
        EXPECT_STREQ(sz, r.midnight);
        int unread = 0;
        for (int minute = 0; minute < 24 * 60; ++minute) {
            FormatPanelTimeOfDay(&inst, minute / 60, minute % 60, sz, sizeof sz);
            TIMEOFDAY t = {};
            if (!ParsePanelTimeOfDay(&inst, sz, &t) || t.hour * 60 + t.minute != minute || t.second != 0)
                ADD_FAILURE() << "minute " << minute << " as \"" << sz << "\" reads as " << Shown(TRUE, t)
                              << (++unread > 3 ? "; and more" : "");
            if (unread > 3) break;
        }
    }
}

}  // namespace
