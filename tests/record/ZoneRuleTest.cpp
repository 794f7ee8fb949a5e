// How a rule text is read, and local times worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "GlibcOracleFixture.h"
#include "record/ZoneRule.h"

namespace {

const char* KindName(ZoneKind k)
{
    switch (k) {
    case ZoneKind::Utc: return "Utc";
    case ZoneKind::Os2: return "Os2";
    case ZoneKind::Posix: return "Posix";
    case ZoneKind::Iana: return "Iana";
    case ZoneKind::Invalid: return "Invalid";
    }
    return "?";
}

TEST(ZoneRuleKind, EachTextIsReadAsTheFirstGrammarItFollows)
{
    struct Row {
        const char* group;
        const char* text;
        ZoneKind kind;
    } rows[] = {
        {"empty", "", ZoneKind::Utc},
        {"OS/2", "UTC0", ZoneKind::Os2},
        {"OS/2", "EST5EDT", ZoneKind::Os2},  // also a tz database name: OS/2 wins
        {"OS/2", "IST-5:30", ZoneKind::Os2},
        {"OS/2", "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", ZoneKind::Os2},
        {"OS/2", "EST5EDT,60,300", ZoneKind::Os2},  // numbers only: an OS/2 list, short
        {"OS/2", "EST5EDT,M3.2.0", ZoneKind::Os2},  // no complete POSIX rule: the default rule
        {"OS/2, no offset, no zone of that name", "ESTEDT", ZoneKind::Os2},
        {"OS/2, no offset, no zone of that name", "XYZ", ZoneKind::Os2},
        {"OS/2 list, longer names", "CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", ZoneKind::Os2},
        {"OS/2 list, quoted names", "<+01>-1<+02>,3,-1,0,7200,10,-1,0,10800,3600", ZoneKind::Os2},
        {"POSIX n dates, not nine numbers", "CETT-1CEST,100,200", ZoneKind::Posix},
        {"POSIX", "CET-1CEST,M3.5.0,M10.5.0/3", ZoneKind::Posix},
        {"POSIX", "CET-1CEST", ZoneKind::Posix},
        {"POSIX", "EST5EDT,M3.2.0,M11.1.0", ZoneKind::Posix},
        {"POSIX", "EST5EDT4,M3.2.0,M11.1.0", ZoneKind::Posix},
        {"POSIX", "EST5EDT,J60/2,J300", ZoneKind::Posix},
        {"POSIX", "<+0545>-5:45", ZoneKind::Posix},
        {"POSIX", "CEST-2", ZoneKind::Posix},
        {"tz name", "Europe/Paris", ZoneKind::Iana},
        {"tz name", ":Europe/Paris", ZoneKind::Iana},
        {"tz name", ":EST5EDT", ZoneKind::Iana},
        {"tz name", "US/Eastern", ZoneKind::Iana},
        {"tz name", "Japan", ZoneKind::Iana},
        // Names without an offset are no complete rule: the zone of that name.
        {"tz name read as OS/2 names", "CET", ZoneKind::Iana},
        {"tz name read as OS/2 names", "PRC", ZoneKind::Iana},
        {"tz name read as OS/2 names", "UTC", ZoneKind::Iana},
        {"tz name read as OS/2 names", "Poland", ZoneKind::Iana},  // "Pol" and "and"
        {"tz name with an offset: a rule", "GMT0", ZoneKind::Os2},
        {"tz name with an offset: a rule", "GMT-0", ZoneKind::Os2},
        {"tz name", "America/Argentina/Buenos_Aires", ZoneKind::Iana},
        {"tz name", "/usr/share/zoneinfo/Asia/Tokyo", ZoneKind::Iana},
        {"tz name", ":/usr/share/zoneinfo/Asia/Tokyo", ZoneKind::Iana},
        {"malformed head", "ES5", ZoneKind::Invalid},
        {"malformed head", "EST5ED", ZoneKind::Invalid},
        {"malformed head", "EST25", ZoneKind::Invalid},
        {"malformed head", "EST+", ZoneKind::Invalid},
        {"malformed head", "EST5:", ZoneKind::Invalid},
        {"malformed head", "EST5:60", ZoneKind::Invalid},
        {"malformed head", "EST5:00:60", ZoneKind::Invalid},
        {"malformed head", "E1T5EDT", ZoneKind::Invalid},
        {"malformed head", "EST5EDT ", ZoneKind::Invalid},
        {"malformed head", " UTC0", ZoneKind::Invalid},
        {"malformed head", "UTC0 ", ZoneKind::Invalid},
        {"malformed head", "12345", ZoneKind::Invalid},
        {"malformed head", "<AB>5", ZoneKind::Invalid},
        {"unknown name", "Europe/Nowhere", ZoneKind::Invalid},
        {"unknown name", "::Europe/Paris", ZoneKind::Invalid},
        {"unknown name", ":", ZoneKind::Invalid},
        {"unknown name", "../../../etc/passwd", ZoneKind::Invalid},
        {"unknown name", "/etc/passwd", ZoneKind::Invalid},
    };
    for (const Row& r : rows) {
        ZoneRule rule;
        const bool valid = ParseZoneRule(r.text, &rule);
        EXPECT_EQ(valid, r.kind != ZoneKind::Invalid) << r.group << ": \"" << r.text << '"';
        EXPECT_STREQ(KindName(rule.kind), KindName(r.kind)) << r.group << ": \"" << r.text << '"';
    }
}

// ---- instants worked out by hand ------------------------------------------

struct Expected {
    int year, month, day, hour, minute, second;
    int isdst;
    long gmtoff;
    const char* zone;
};

::testing::AssertionResult Shows(const char* text, int64_t t, const Expected& e)
{
    ZoneRule rule;
    ParseZoneRule(text, &rule);
    struct tm m;
    std::memset(&m, 0, sizeof m);
    if (!ZoneLocalTime(rule, t, &m)) return ::testing::AssertionFailure() << text << ": no conversion";
    const bool same = m.tm_year + 1900 == e.year && m.tm_mon + 1 == e.month && m.tm_mday == e.day &&
                      m.tm_hour == e.hour && m.tm_min == e.minute && m.tm_sec == e.second && m.tm_isdst == e.isdst &&
                      m.tm_gmtoff == e.gmtoff && m.tm_zone && std::string(m.tm_zone) == e.zone;
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text << " at " << t << " shows " << Describe(m);
}

TEST(ZoneRuleByHand, ChangesFallWhereTheRuleSays)
{
    struct Row {
        const char* what;
        const char* text;
        int64_t t;
        Expected e;
    } rows[] = {
        // ,3,-1,0,7200: last Sunday of March (2024-03-31) at 02:00 local standard time.
        {"before the start", "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", Utc(2024, 3, 31, 0, 59, 59),
         {2024, 3, 31, 1, 59, 59, 0, 3600, "CET"}},
        {"at the start", "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", Utc(2024, 3, 31, 1),
         {2024, 3, 31, 3, 0, 0, 1, 7200, "CES"}},
        // The end at 10800 s is standard time: 03:00 CET, 04:00 CES.
        {"before the end", "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", Utc(2024, 10, 27, 1, 59, 59),
         {2024, 10, 27, 3, 59, 59, 1, 7200, "CES"}},
        {"at the end", "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", Utc(2024, 10, 27, 2),
         {2024, 10, 27, 3, 0, 0, 0, 3600, "CET"}},
        // Longer names keep the OS/2 meaning of the nine numbers.
        {"long names, summer", "CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", Utc(2024, 7, 1, 12),
         {2024, 7, 1, 14, 0, 0, 1, 7200, "CEST"}},
        {"long names, at the end", "CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", Utc(2024, 10, 27, 2),
         {2024, 10, 27, 3, 0, 0, 0, 3600, "CET"}},
        {"long names, out of range: the default rule", "CET-1CEST,13,-1,0,7200,10,-1,0,10800,3600",
         Utc(2024, 4, 7, 0), {2024, 4, 7, 2, 0, 0, 1, 7200, "CEST"}},
        // EST5EDT: the default rule, the first Sunday of April (2024-04-07) at 01:00 EST.
        {"default rule, before", "EST5EDT", Utc(2024, 4, 7, 5, 59, 59), {2024, 4, 7, 0, 59, 59, 0, -18000, "EST"}},
        {"default rule, start", "EST5EDT", Utc(2024, 4, 7, 6), {2024, 4, 7, 2, 0, 0, 1, -14400, "EDT"}},
        {"default rule, not yet the US rule", "EST5EDT", Utc(2024, 3, 20, 12), {2024, 3, 20, 7, 0, 0, 0, -18000, "EST"}},
        // ... and the last Sunday of October (2024-10-27) at 02:00 EST.
        {"default rule, end", "EST5EDT", Utc(2024, 10, 27, 7), {2024, 10, 27, 2, 0, 0, 0, -18000, "EST"}},
        {"default rule, before end", "EST5EDT", Utc(2024, 10, 27, 6, 59, 59),
         {2024, 10, 27, 2, 59, 59, 1, -14400, "EDT"}},
        // Southern: daylight time from October over the new year to April.
        {"southern, new year", "AES-10AED,10,1,0,7200,4,1,0,7200,3600", Utc(2024, 12, 31, 13),
         {2025, 1, 1, 0, 0, 0, 1, 39600, "AED"}},
        {"southern, winter", "AES-10AED,10,1,0,7200,4,1,0,7200,3600", Utc(2024, 7, 1), {2024, 7, 1, 10, 0, 0, 0, 36000, "AES"}},
        // A start on the year's first day counts in local standard time: 2025-01-01 01:00
        // at UTC+10 is still 2024 in UTC, where glibc would look.
        {"start on 1 January", "XXX-10YYY,1,0,1,3600,7,0,1,0,3600", Utc(2024, 12, 31, 15),
         {2025, 1, 1, 2, 0, 0, 1, 39600, "YYY"}},
        {"before it", "XXX-10YYY,1,0,1,3600,7,0,1,0,3600", Utc(2024, 12, 31, 14, 59, 59),
         {2025, 1, 1, 0, 59, 59, 0, 36000, "XXX"}},
        // A day of the month past the month's end runs on into the next month.
        {"30 February", "XXX0YYY,2,0,30,0,10,0,1,0,3600", Utc(2024, 3, 1, 0, 0, 0), {2024, 3, 1, 1, 0, 0, 1, 3600, "YYY"}},
        {"30 February, a day before", "XXX0YYY,2,0,30,0,10,0,1,0,3600", Utc(2024, 2, 29, 23, 59, 59),
         {2024, 2, 29, 23, 59, 59, 0, 0, "XXX"}},
        // Start and end on one day: daylight time between the two times only.
        {"one day, inside", "XXX0YYY,6,0,1,3600,6,0,1,7200,3600", Utc(2024, 6, 1, 1, 30), {2024, 6, 1, 2, 30, 0, 1, 3600, "YYY"}},
        {"one day, after", "XXX0YYY,6,0,1,3600,6,0,1,7200,3600", Utc(2024, 6, 1, 3), {2024, 6, 1, 3, 0, 0, 0, 0, "XXX"}},
        // Start and end at the same instant: no daylight time at all, as glibc has it.
        {"same instant, at it", "XXX0YYY,6,0,1,3600,6,0,1,3600,3600", Utc(2024, 6, 1, 1), {2024, 6, 1, 1, 0, 0, 0, 0, "XXX"}},
        {"same instant, later", "XXX0YYY,6,0,1,3600,6,0,1,3600,3600", Utc(2024, 12, 1), {2024, 12, 1, 0, 0, 0, 0, 0, "XXX"}},
        // Change times beyond the day may carry a change over the year's end.
        {"start before the first midnight, at it", "XXX0YYY,1,0,1,-3600,7,0,1,0,3600", Utc(2024, 12, 31, 23),
         {2025, 1, 1, 0, 0, 0, 1, 3600, "YYY"}},
        {"start before the first midnight, before it", "XXX0YYY,1,0,1,-3600,7,0,1,0,3600",
         Utc(2024, 12, 31, 22, 59, 59), {2024, 12, 31, 22, 59, 59, 0, 0, "XXX"}},
        {"end after the last midnight, the next year", "XXX0YYY,7,0,1,0,12,0,31,172800,3600", Utc(2025, 1, 1, 22),
         {2025, 1, 1, 23, 0, 0, 1, 3600, "YYY"}},
        {"end after the last midnight, at it", "XXX0YYY,7,0,1,0,12,0,31,172800,3600", Utc(2025, 1, 2),
         {2025, 1, 2, 0, 0, 0, 0, 0, "XXX"}},
        {"end at 24:00 meeting the next start", "XXX0YYY,1,0,1,0,12,0,31,86400,3600", Utc(2025, 1, 1),
         {2025, 1, 1, 1, 0, 0, 1, 3600, "YYY"}},
        {"end at 24:00 meeting the next start, before", "XXX0YYY,1,0,1,0,12,0,31,86400,3600",
         Utc(2024, 12, 31, 23, 59, 59), {2025, 1, 1, 0, 59, 59, 1, 3600, "YYY"}},
        // Empty, "UTC0" and invalid rules.
        {"empty", "", Utc(2024, 2, 29, 23, 59, 59), {2024, 2, 29, 23, 59, 59, 0, 0, "UTC"}},
        {"UTC0", "UTC0", Utc(2024, 2, 29, 23, 59, 59), {2024, 2, 29, 23, 59, 59, 0, 0, "UTC"}},
        {"invalid", "EST5ED", Utc(2024, 7, 1, 12), {2024, 7, 1, 12, 0, 0, 0, 0, "UTC"}},
        {"no offset", "XYZ", Utc(2024, 7, 1, 12), {2024, 7, 1, 12, 0, 0, 0, 0, "XYZ"}},
        {"no offset, a zone's name", "CET", Utc(2024, 7, 1, 12), {2024, 7, 1, 14, 0, 0, 1, 7200, "CEST"}},
        {"no offset, a zone's name", "PRC", Utc(2024, 7, 1, 12), {2024, 7, 1, 20, 0, 0, 0, 28800, "CST"}},
        {"no offset, a zone's name", "Navajo", Utc(2024, 7, 1, 12), {2024, 7, 1, 6, 0, 0, 1, -21600, "MDT"}},
        {"before 1970", "IST-5:30", Utc(1969, 12, 31, 18, 29, 59), {1969, 12, 31, 23, 59, 59, 0, 19800, "IST"}},
        {"far future", "UTC0", Utc(9999, 12, 31, 23, 59, 59), {9999, 12, 31, 23, 59, 59, 0, 0, "UTC"}},
        {"far past", "", int64_t{-62135596800}, {1, 1, 1, 0, 0, 0, 0, 0, "UTC"}},
    };
    for (const Row& r : rows) EXPECT_TRUE(Shows(r.text, r.t, r.e)) << r.what;
}

TEST(ZoneRuleByHand, EmptyAndUtc0AgreeWithGmtimeOnEveryField)
{
    ZoneRule empty, utc0;
    ASSERT_TRUE(ParseZoneRule("", &empty));
    ASSERT_TRUE(ParseZoneRule("UTC0", &utc0));
    for (int64_t t = Utc(1960, 1, 1); t < Utc(2040, 1, 1); t += 86400 * 3 + 3607) {
        struct tm a, b, g;
        ASSERT_TRUE(ZoneLocalTime(empty, t, &a));
        ASSERT_TRUE(ZoneLocalTime(utc0, t, &b));
        const time_t tt = static_cast<time_t>(t);
        gmtime_r(&tt, &g);
        g.tm_zone = "UTC";  // glibc names it GMT
        ASSERT_TRUE(SameTm(a, g)) << Describe(a) << " / " << Describe(g);
        ASSERT_TRUE(SameTm(b, g)) << Describe(b) << " / " << Describe(g);
    }
}

TEST(ZoneRuleConvert, InstantsTooFarAwayAreRefusedAndLeaveTheTimeAlone)
{
    ZoneRule rule;
    ASSERT_TRUE(ParseZoneRule("EST5EDT", &rule));
    for (int64_t t : {INT64_MAX, INT64_MIN, int64_t{1} << 60, -(int64_t{1} << 60)}) {
        struct tm m;
        std::memset(&m, 0x5a, sizeof m);
        EXPECT_FALSE(ZoneLocalTime(rule, t, &m)) << t;
        EXPECT_EQ(m.tm_year, 0x5a5a5a5a);
    }
}

// The cached year, day and period must never answer for another instant.
TEST(ZoneRuleConvert, OneRuleConvertingInAnyOrderGivesWhatAFreshRuleGives)
{
    const char* texts[] = {"CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", "AES-10AED,10,1,0,7200,4,1,0,7200,3600",
                           "CET-1CEST,M3.5.0,M10.5.0/3", "Europe/Paris", "Australia/Lord_Howe", "IST-5:30"};
    std::mt19937_64 random(20240331);
    std::vector<int64_t> instants;
    for (int i = 0; i < 4000; ++i) {
        instants.push_back(Utc(1995, 1, 1) + static_cast<int64_t>(random() % (60ull * 365 * 86400)));
    }
    // Runs of seconds across changes and across a new year.
    for (int64_t t = Utc(2024, 3, 31, 0, 59, 50); t < Utc(2024, 3, 31, 1, 0, 10); ++t) instants.push_back(t);
    for (int64_t t = Utc(2024, 12, 31, 12, 59, 50); t < Utc(2024, 12, 31, 13, 0, 10); ++t) instants.push_back(t);
    std::shuffle(instants.begin(), instants.end(), random);
    for (const char* text : texts) {
        ZoneRule reused;
        ASSERT_TRUE(ParseZoneRule(text, &reused));
        for (int64_t t : instants) {
            ZoneRule fresh;
            ParseZoneRule(text, &fresh);
            struct tm a, b;
            ASSERT_TRUE(ZoneLocalTime(reused, t, &a));
            ASSERT_TRUE(ZoneLocalTime(fresh, t, &b));
            ASSERT_TRUE(SameTm(a, b)) << text << " at " << t << ": " << Describe(a) << " / " << Describe(b);
        }
    }
}

TEST(ZoneRuleConvert, NameOfAPeriodStaysValidAfterTheRuleMovesOn)
{
    ZoneRule rule;
    ASSERT_TRUE(ParseZoneRule("Europe/Paris", &rule));
    struct tm summer, winter;
    ASSERT_TRUE(ZoneLocalTime(rule, Utc(2024, 7, 1), &summer));
    ASSERT_TRUE(ZoneLocalTime(rule, Utc(2024, 1, 1), &winter));
    EXPECT_STREQ(summer.tm_zone, "CEST");
    EXPECT_STREQ(winter.tm_zone, "CET");
}

TEST(ZoneRuleConvert, FormatsItsZoneNameWithStrftime)
{
    struct Row {
        const char* text;
        int64_t t;
        const char* expected;
    } rows[] = {
        {"EST5EDT", Utc(2024, 7, 1, 12), "08:00 EDT -0400"},
        {"IST-5:30", Utc(2024, 7, 1, 12), "17:30 IST +0530"},
        {"Europe/Paris", Utc(2024, 1, 1, 12), "13:00 CET +0100"},
        {"<+0545>-5:45", Utc(2024, 1, 1, 12), "17:45 +0545 +0545"},
        {"", Utc(2024, 1, 1, 12), "12:00 UTC +0000"},
    };
    for (const Row& r : rows) {
        ZoneRule rule;
        ASSERT_TRUE(ParseZoneRule(r.text, &rule));
        struct tm m;
        ASSERT_TRUE(ZoneLocalTime(rule, r.t, &m));
        char buf[64];
        ASSERT_GT(strftime(buf, sizeof buf, "%H:%M %Z %z", &m), 0u);
        EXPECT_STREQ(buf, r.expected) << r.text;
    }
}

TEST(ZoneRuleConvert, ChangingTheRuleNeverTouchesTheEnvironment)
{
    ScopedTz tz("PST8PDT,M3.2.0,M11.1.0");
    ZoneRule rule;
    for (const char* text : {"Europe/Paris", "EST5EDT", "CET-1CEST,M3.5.0,M10.5.0/3", ""}) {
        ASSERT_TRUE(ParseZoneRule(text, &rule));
        struct tm m;
        ASSERT_TRUE(ZoneLocalTime(rule, Utc(2024, 7, 1), &m));
    }
    EXPECT_STREQ(std::getenv("TZ"), "PST8PDT,M3.2.0,M11.1.0");
    const struct tm m = GlibcLocal(Utc(2024, 7, 1));
    EXPECT_STREQ(m.tm_zone, "PDT");
}

}  // namespace
