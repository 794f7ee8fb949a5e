// The converter against glibc: an OS/2 rule must give the local time that
// glibc gives under the POSIX rule saying the same, and POSIX rules and tz
// database names must give what glibc gives for them as they stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlibcOracleFixture.h"
#include "record/ZoneRule.h"

namespace {

constexpr int64_t kHour = 3600;

// ---- OS/2 rules and the POSIX rules that say the same --------------------

struct Os2Case {
    const char* name;
    const char* stdName;
    const char* offset;  // as written in both grammars
    int westSeconds;     // the same offset in seconds
    const char* dstName;
    int n[9];            // sm, sw, sd, st, em, ew, ed, et, shift
    const char* text;    // the rule as the user writes it; null: composed from the fields
};

void PrintTo(const Os2Case& c, std::ostream* os)
{
    *os << c.name;
}

std::string Os2Text(const Os2Case& c)
{
    if (c.text) return c.text;
    std::string s = std::string(c.stdName) + c.offset + c.dstName;
    for (int v : c.n) s += "," + std::to_string(v);
    return s;
}

std::string Clock(int seconds)  // [-]h:mm:ss, hours beyond 24 allowed
{
    char buf[32];
    const int a = seconds < 0 ? -seconds : seconds;
    std::snprintf(buf, sizeof buf, "%s%d:%02d:%02d", seconds < 0 ? "-" : "", a / 3600, a / 60 % 60, a % 60);
    return buf;
}

int WeekdayOf(int year, int month, int day)
{
    const time_t t = static_cast<time_t>(Utc(year, month, day));
    struct tm m;
    gmtime_r(&t, &m);
    return m.tm_wday;
}

int DaysIn(int year, int month)
{
    return static_cast<int>((Utc(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) - Utc(year, month, 1)) /
                            86400);
}

// The POSIX date of an OS/2 (month, week, day) in one year. Weeks counted
// back from the month's end other than the last have no POSIX form valid for
// every year, so the week from the start is found here by walking the month.
std::string PosixDate(int month, int week, int day, int year)
{
    static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (week == 0) return "J" + std::to_string(kDaysBefore[month - 1] + day);  // no 29 February in the table
    if (week == -1) week = 5;
    if (week < -1) {
        std::vector<int> days;
        for (int d = 1; d <= DaysIn(year, month); ++d) {
            if (WeekdayOf(year, month, d) == day) days.push_back(d);
        }
        const int index = static_cast<int>(days.size()) + week;  // 0-based from the start
        week = index + 1 == static_cast<int>(days.size()) ? 5 : index + 1;
    }
    return "M" + std::to_string(month) + "." + std::to_string(week) + "." + std::to_string(day);
}

// The POSIX TZ value for the OS/2 rule in one year. POSIX gives the end in
// daylight time, OS/2 in standard time.
std::string PosixFor(const Os2Case& c, int year)
{
    const int* n = c.n;
    return std::string(c.stdName) + c.offset + c.dstName + Clock(c.westSeconds - n[8]) + "," +
           PosixDate(n[0], n[1], n[2], year) + "/" + Clock(n[3]) + "," + PosixDate(n[4], n[5], n[6], year) + "/" +
           Clock(n[7] + n[8]);
}

const Os2Case kOs2Cases[] = {
    // northern
    {"CentralEuropeLastSundays", "CET", "-1", -3600, "CES", {3, -1, 0, 7200, 10, -1, 0, 10800, 3600}, nullptr},
    {"UsSecondAndFirstSunday", "EST", "5", 18000, "EDT", {3, 2, 0, 7200, 11, 1, 0, 3600, 3600}, nullptr},
    {"BlanksAfterCommas", "PST", "8", 28800, "PDT", {3, 2, 0, 7200, 11, 1, 0, 3600, 3600},
     "PST8PDT, 3, 2,\t0, 7200, 11, 1, 0, 3600, 3600"},
    {"PlusSignAndMidnight", "AAA", "+3", 10800, "BBB", {4, -4, 3, 0, 9, -4, 3, 0, 3600}, nullptr},
    {"FourthThursdayAtNoon", "MSK", "-3", -10800, "MSD", {3, 4, 4, 43200, 11, 4, 4, 43200, 3600}, nullptr},
    {"SecondAndThirdFromTheEnd", "XXX", "-2", -7200, "YYY", {3, -2, 0, 7200, 10, -3, 6, 3600, 3600}, nullptr},
    {"DaysOfMonth", "XXX", "3", 10800, "YYY", {3, 0, 15, 7200, 9, 0, 20, 7200, 3600}, nullptr},
    {"OddSecondsAndOffset", "XYZ", "-4:22:33", -15753, "ABC", {5, 1, 1, 3723, 8, -1, 5, 45296, 5400}, nullptr},
    {"TwoHourShift", "MMM", "-1", -3600, "MMD", {4, 1, 0, 3600, 9, 1, 0, 3600, 7200}, nullptr},
    {"EndAtMidnightOfDaylightTime", "CLT", "4", 14400, "CLS", {4, 1, 6, 82800, 9, 1, 6, 86399, 3600}, nullptr},
    {"NegativeShift", "IST", "-1", -3600, "GMT", {10, -1, 0, 7200, 3, -1, 0, 3600, -3600}, nullptr},
    // Change times beyond the day: 24:00 is 00:00 of the next day, a negative
    // time lies before midnight, up to 167:59:59 either way.
    {"StartAtTheEndOfTheDay", "EST", "5", 18000, "EDT", {3, -1, 0, 86400, 10, -1, 0, 7200, 3600}, nullptr},
    {"EndAtTheEndOfTheDay", "CET", "-1", -3600, "CES", {3, -1, 0, 7200, 10, -1, 0, 86400, 3600}, nullptr},
    {"TimesBeforeMidnight", "CET", "-1", -3600, "CES", {3, -1, 0, -3600, 10, -1, 0, -7201, 3600}, nullptr},
    {"TimesDaysAway", "EST", "5", 18000, "EDT", {3, 2, 0, 604799, 11, 1, 0, -601200, 3600}, nullptr},
    {"ShiftOfADay", "EST", "5", 18000, "EDT", {3, 2, 0, 7200, 11, 1, 0, 3600, 86400}, nullptr},
    {"NegativeShiftOfADay", "JST", "-9", -32400, "XST", {4, 1, 0, 7200, 9, 1, 0, 3600, -86400}, nullptr},
    // southern: the end comes before the start in the year
    {"SouthernFirstSundays", "AES", "-10", -36000, "AED", {10, 1, 0, 7200, 4, 1, 0, 7200, 3600}, nullptr},
    {"SouthernOddSeconds", "NZS", "-12", -43200, "NZD", {9, -1, 0, 7201, 4, 1, 0, 10799, 3600}, nullptr},
    {"SouthernHalfHours", "LHS", "-10:30", -37800, "LHD", {10, 1, 0, 7200, 4, 1, 0, 7200, 1800}, nullptr},
    {"SouthernDaysOfMonth", "ACS", "-9:30", -34200, "ACD", {10, 0, 31, 0, 3, 0, 1, 0, 1800}, nullptr},
    {"SouthernWestOfGreenwich", "BRT", "3", 10800, "BRS", {10, 3, 0, 0, 2, -2, 6, 86399, 3600}, nullptr},
};

class Os2Oracle : public ::testing::TestWithParam<Os2Case> {};

TEST_P(Os2Oracle, MatchesGlibcAroundEveryChangeOf2023To2027)
{
    const Os2Case& c = GetParam();
    ZoneRule rule;
    ASSERT_TRUE(ParseZoneRule(Os2Text(c).c_str(), &rule)) << Os2Text(c);
    ASSERT_EQ(rule.kind, ZoneKind::Os2);
    ASSERT_FALSE(rule.defaultRule) << "the nine numbers were not taken";
    for (int year = 2023; year <= 2027; ++year) {
        const std::string posix = PosixFor(c, year);
        SCOPED_TRACE(Os2Text(c) + " in " + std::to_string(year) + " against " + posix);
        ScopedTz tz(posix.c_str());
        // Away from the year's ends: glibc picks the year by UTC, OS/2 by local standard time.
        const std::vector<int64_t> changes = ExpectSameAsGlibcOver(rule, Utc(year, 1, 2), Utc(year, 12, 30), kHour);
        EXPECT_EQ(changes.size(), 2u) << "the reference rule does not change twice a year";
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, Os2Oracle, ::testing::ValuesIn(kOs2Cases),
                         [](const ::testing::TestParamInfo<Os2Case>& info) { return std::string(info.param.name); });

// ---- rules without daylight time --------------------------------------

TEST(Os2OracleFixedOffset, MatchesGlibcThroughTheYears)
{
    struct Row {
        const char* os2;
        const char* posix;
    } rows[] = {
        {"IST-5:30", "IST-5:30"},       {"NPT-5:45", "NPT-5:45"},   {"CHT-12:45", "CHT-12:45"},
        {"XXX+3:30:15", "XXX+3:30:15"}, {"UTC0", "UTC0"},           {"ABC", "ABC0"},
        {"LIN-14", "LIN-14"},           {"BIT12", "BIT12"},         {"AZO1:0:1", "AZO1:00:01"},
        {"ist-05:30", "ist-05:30"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.os2);
        ZoneRule rule;
        ASSERT_TRUE(ParseZoneRule(r.os2, &rule));
        EXPECT_EQ(rule.kind, ZoneKind::Os2);
        ScopedTz tz(r.posix);
        EXPECT_TRUE(ExpectSameAsGlibcOver(rule, Utc(2023, 1, 1), Utc(2028, 1, 1), 7 * kHour + 1).empty());
    }
}

// ---- rules that fall back to the default rule ---------------------------

TEST(Os2OracleDefaultRule, MatchesGlibcUnderFirstSundayOfAprilToLastSundayOfOctober)
{
    struct Row {
        const char* group;
        const char* os2;
        const char* posix;
    } rows[] = {
        {"no numbers", "EST5EDT", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"no numbers", "GMT0BST", "GMT0BST,M4.1.0/1,M10.5.0/3"},
        {"no numbers, no offset", "ESTEDT", "EST0EDT,M4.1.0/1,M10.5.0/3"},
        {"month of 13", "EST5EDT,13,1,0,3600,10,-1,0,7200,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"month of 0", "EST5EDT,3,2,0,7200,0,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"text after shift", "EST5EDT,3,2,0,7200,11,1,0,3600,3600x", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"blank after shift", "EST5EDT,3,2,0,7200,11,1,0,3600,3600 ", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"comma after shift", "EST5EDT,3,2,0,7200,11,1,0,3600,3600,", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"ten numbers", "EST5EDT,3,2,0,7200,11,1,0,3600,3600,1", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"eight numbers", "EST5EDT,3,2,0,7200,11,1,0,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"one number", "EST5EDT,3", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"only a comma", "EST5EDT,", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"week 5", "EST5EDT,3,5,0,7200,11,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"week -5", "EST5EDT,3,2,0,7200,11,-5,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"weekday 7", "EST5EDT,3,2,7,7200,11,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"weekday -1", "EST5EDT,3,2,-1,7200,11,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"day of month 0", "EST5EDT,3,0,0,7200,11,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"day of month 32", "EST5EDT,3,0,32,7200,11,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"start time of 168 hours", "EST5EDT,3,2,0,604800,11,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"end time of -168 hours", "EST5EDT,3,2,0,7200,11,1,0,-604800,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"time of no day at all", "EST5EDT,3,2,0,999999999,11,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"shift of more than a day", "EST5EDT,3,2,0,7200,11,1,0,3600,86401", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"negative shift of more than a day", "EST5EDT,3,2,0,7200,11,1,0,3600,-86401", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"blank before a comma", "EST5EDT,3 ,2,0,7200,11,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"sign without digits", "EST5EDT,3,-,0,7200,11,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"letter among the numbers", "EST5EDT,3,2,x,7200,11,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"ten digits", "EST5EDT,3,2,0,0000007200,11,1,0,3600,3600", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"POSIX dates cut short", "EST5EDT,M3.2.0", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"POSIX n dates, which read as numbers", "EST5EDT,60,300", "EST5EDT,M4.1.0/1,M10.5.0/3"},
        {"east of Greenwich", "CET-1CES", "CET-1CES,M4.1.0/1,M10.5.0/3"},
        {"half-hour offset", "NST3:30NDT,4,1,0,3600", "NST3:30NDT,M4.1.0/1,M10.5.0/3"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.group) + ": " + r.os2);
        ZoneRule rule;
        ASSERT_TRUE(ParseZoneRule(r.os2, &rule));
        EXPECT_EQ(rule.kind, ZoneKind::Os2);
        EXPECT_TRUE(rule.defaultRule);
        ScopedTz tz(r.posix);
        EXPECT_EQ(ExpectSameAsGlibcOver(rule, Utc(2023, 1, 1), Utc(2028, 1, 1), kHour).size(), 10u);
        if (HasFailure()) return;
    }
}

// ---- POSIX rules as they stand ------------------------------------------

TEST(PosixOracle, MatchesGlibc)
{
    struct Row {
        const char* text;
        const char* reference;  // what glibc is given; null: the text itself
    } rows[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", nullptr},
        {"EST5EDT,M3.2.0,M11.1.0", nullptr},
        {"EST5EDT4,M3.2.0/2:30,M11.1.0/1:30", nullptr},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", nullptr},
        {"<+0330>-3:30<+0430>,J79/24,J263/24", nullptr},
        {"<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", nullptr},
        {"IST-1GMT0,M10.5.0,M3.5.0/1", nullptr},
        {"WART4WARST,J1/0,J365/25", nullptr},
        {"XXXX3YYYY,59,300", nullptr},
        {"XXXX3YYYY,J60/1,J59/23", nullptr},  // 1 March and 28 February, leap year or not
        {"XXXX3YYYY,0/0,365/23", nullptr},
        {"NZST-12NZDT-13:45,M9.5.0/2:45:01,M4.1.0/3:45", nullptr},
        {"<UTC>0", nullptr},
        {"HAST10HADT,M3.2.0/167,M11.1.0/-167", nullptr},
        {"EST5EDT,60/2,300/2", nullptr},
        // Without dates glibc shifts the changes of its posixrules file by the
        // wrong sign; the converter takes the US rule it falls back to without one.
        {"CET-1CEST", "CET-1CEST,M3.2.0,M11.1.0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        ZoneRule rule;
        ASSERT_TRUE(ParseZoneRule(r.text, &rule));
        EXPECT_EQ(rule.kind, ZoneKind::Posix);
        ScopedTz tz(r.reference ? r.reference : r.text);
        ExpectSameAsGlibcOver(rule, Utc(2020, 1, 1), Utc(2030, 1, 1), kHour);
        if (HasFailure()) return;
    }
}

// ---- tz database names, whole history ------------------------------------

class IanaOracle : public ::testing::TestWithParam<const char*> {};

TEST_P(IanaOracle, MatchesGlibcFrom1900To2100)
{
    const std::string name = GetParam();
    ZoneRule rule;
    ASSERT_TRUE(ParseZoneRule(name.c_str(), &rule));
    ASSERT_EQ(rule.kind, ZoneKind::Iana);
    ScopedTz tz((":" + name).c_str());
    const std::vector<int64_t> changes = ExpectSameAsGlibcOver(rule, Utc(1900, 1, 1), Utc(2100, 1, 1), kHour + 59);
    if (name.find('/') != std::string::npos && name.rfind("Etc/", 0) != 0 && name != "Asia/Kolkata") {
        EXPECT_GT(changes.size(), 10u) << "no history seen";
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, IanaOracle,
                         ::testing::Values("Europe/Paris", "America/New_York", "Australia/Lord_Howe", "Europe/Dublin",
                                           "Asia/Kolkata", "America/Sao_Paulo", "Pacific/Apia", "Africa/Casablanca",
                                           "Antarctica/Troll", "Pacific/Chatham", "Asia/Tehran", "America/Santiago",
                                           "Etc/GMT-14", "Etc/UTC"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string s = info.param;
                             for (char& ch : s) {
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return s;
                         });

TEST(IanaOracleColon, LeadingColonNamesTheSameZone)
{
    ZoneRule plain, colon;
    ASSERT_TRUE(ParseZoneRule("America/New_York", &plain));
    ASSERT_TRUE(ParseZoneRule(":America/New_York", &colon));
    EXPECT_EQ(colon.kind, ZoneKind::Iana);
    ScopedTz tz(":America/New_York");
    for (int64_t t = Utc(2024, 3, 10, 6, 59, 58); t < Utc(2024, 3, 10, 7, 0, 3); ++t) {
        EXPECT_TRUE(SameAsGlibc(plain, t));
        EXPECT_TRUE(SameAsGlibc(colon, t));
    }
}

}  // namespace
