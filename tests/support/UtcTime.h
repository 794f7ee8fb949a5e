// Instants as people write them, in UTC, and the process zone set for the
// life of an object.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "tests/support/ScopedEnv.h"

// 2024-07-01T12:00:00Z: summer time north of the equator, winter south of it.
constexpr int64_t kJuly1Noon = 1719835200;

// Seconds since 1970 of a UTC date and time.
inline int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    struct tm m = {};
    m.tm_year = year - 1900;
    m.tm_mon = month - 1;
    m.tm_mday = day;
    m.tm_hour = hour;
    m.tm_min = minute;
    m.tm_sec = second;
    return static_cast<int64_t>(timegm(&m));
}

// "2024-03-20 10:57:57" (UTC) as seconds since 1970.
inline int64_t UtcSeconds(const char* text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    EXPECT_EQ(std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second), 6) << text;
    return Utc(year, month, day, hour, minute, second);
}

// The other way round: "2024-03-20 10:57:57".
inline std::string UtcText(int64_t seconds)
{
    const time_t t = static_cast<time_t>(seconds);
    char text[32];
    struct tm broken;
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", gmtime_r(&t, &broken));
    return text;
}

// Sets or removes TZ for the life of the object, and has the C library read
// it again each time.
class ScopedTz {
public:
    explicit ScopedTz(const char* value) : tz_("TZ", value) { tzset(); }

private:
    struct ReadAgain {
        ~ReadAgain() { tzset(); }
    } readAgain_;  // declared first so that it runs after tz_ has put TZ back
    ScopedEnv tz_;
};
