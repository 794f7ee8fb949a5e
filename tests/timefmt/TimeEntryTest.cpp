// A time of day typed for a clock, read as people write it in the clock's
// locale.
#include "TimefmtFixture.h"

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

}  // namespace
