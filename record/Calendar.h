// Proleptic Gregorian calendar arithmetic on days since 1970-01-01, for any
// year. After H. Hinnant, "chrono-Compatible Low-Level Date Algorithms".
#pragma once

#include <cstdint>

// a / b rounded towards minus infinity; b != 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a date (month 1 … 12); d may run past the month's
// end into the next.
constexpr int64_t DaysFromCivil(int64_t y, int m, int d)
{
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;                                    // 0 … 399
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // from 1 March
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // 0 … 146096
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month;  // 1 … 12
    int day;    // 1 … 31
};

// The inverse of DaysFromCivil.
constexpr Civil CivilFromDays(int64_t days)
{
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

// 0 Sunday … 6 Saturday; 1970-01-01 was a Thursday.
constexpr int Weekday(int64_t days)
{
    return static_cast<int>(days - FloorDiv(days + 4, 7) * 7 + 4);
}

constexpr bool IsLeapYear(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Days of month m (1 … 12) in year y.
constexpr int DaysInMonth(int64_t y, int m)
{
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}
