#include "record/Calendar.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

std::string DateText(int64_t y, int m, int d)
{
    return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
}

// Every day from 1900 to 2100 against glibc's own calendar: the day count, its
// inverse, the weekday and the length of the month.
TEST(Calendar, EveryDayFrom1900To2100AgreesWithGmtime)
{
    const int64_t first = DaysFromCivil(1900, 1, 1);
    const int64_t last = DaysFromCivil(2100, 12, 31);
    for (int64_t days = first; days <= last; ++days) {
        const time_t t = static_cast<time_t>(days * 86400);
        struct tm utc = {};
        ASSERT_TRUE(gmtime_r(&t, &utc));
        const int64_t y = utc.tm_year + 1900;
        const int m = utc.tm_mon + 1;
        const std::string where = DateText(y, m, utc.tm_mday);
        ASSERT_EQ(DaysFromCivil(y, m, utc.tm_mday), days) << where;
        const Civil c = CivilFromDays(days);
        ASSERT_EQ(DateText(c.year, c.month, c.day), where);
        ASSERT_EQ(Weekday(days), utc.tm_wday) << where;
        if (utc.tm_mday == 1 && days > first) {
            const Civil before = CivilFromDays(days - 1);
            ASSERT_EQ(DaysInMonth(before.year, before.month), before.day) << where;
        }
    }
}

TEST(Calendar, EdgesOfTheRules)
{
    struct Row {
        const char* name;
        int64_t y;
        int m;
        int d;
        int64_t days;
    };
    const Row rows[] = {
        {"the epoch", 1970, 1, 1, 0},
        {"the day before", 1969, 12, 31, -1},
        {"a day past the month's end runs into the next", 2023, 2, 29, DaysFromCivil(2023, 3, 1)},
        {"year 0 is a leap year", 0, 3, 1, DaysFromCivil(0, 2, 29) + 1},
        {"negative years", -1, 1, 1, DaysFromCivil(0, 1, 1) - 365},
    };
    for (const Row& r : rows) EXPECT_EQ(DaysFromCivil(r.y, r.m, r.d), r.days) << r.name;

    struct LeapRow {
        const char* name;
        int64_t y;
        bool leap;
    };
    const LeapRow leaps[] = {
        {"every fourth", 2024, true}, {"not a century", 1900, false}, {"but every fourth century", 2000, true},
        {"before year 0", -4, true},  {"an ordinary year", 2023, false},
    };
    for (const LeapRow& r : leaps) EXPECT_EQ(IsLeapYear(r.y), r.leap) << r.name;
    EXPECT_EQ(FloorDiv(-1, 7), -1);
    EXPECT_EQ(FloorDiv(-7, 7), -1);
    EXPECT_EQ(FloorDiv(6, 7), 0);
}

}  // namespace
