// glibc's localtime_r under a TZ value as the reference the zone converter is
// held to, and the helpers that walk both through time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "record/ZoneRule.h"
#include "tests/support/UtcTime.h"

inline struct tm GlibcLocal(int64_t t)
{
    const time_t tt = static_cast<time_t>(t);
    struct tm out;
    std::memset(&out, 0, sizeof out);
    localtime_r(&tt, &out);
    return out;
}

inline std::string Describe(const struct tm& m)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d wday %d yday %d isdst %d gmtoff %ld %s",
                  m.tm_year + 1900, m.tm_mon + 1, m.tm_mday, m.tm_hour, m.tm_min, m.tm_sec, m.tm_wday, m.tm_yday,
                  m.tm_isdst, static_cast<long>(m.tm_gmtoff), m.tm_zone ? m.tm_zone : "(null)");
    return buf;
}

inline bool SameTm(const struct tm& a, const struct tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
           a.tm_min == b.tm_min && a.tm_sec == b.tm_sec && a.tm_wday == b.tm_wday && a.tm_yday == b.tm_yday &&
           a.tm_isdst == b.tm_isdst && a.tm_gmtoff == b.tm_gmtoff && a.tm_zone && b.tm_zone &&
           std::strcmp(a.tm_zone, b.tm_zone) == 0;
}

// The converter's local time at t equals glibc's under the TZ now set.
inline ::testing::AssertionResult SameAsGlibc(const ZoneRule& rule, int64_t t)
{
    struct tm mine;
    std::memset(&mine, 0, sizeof mine);
    if (!ZoneLocalTime(rule, t, &mine)) return ::testing::AssertionFailure() << "no conversion at " << t;
    const struct tm theirs = GlibcLocal(t);
    if (SameTm(mine, theirs)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << t << " TZ=" << std::getenv("TZ") << "\n  converter: "
                                         << Describe(mine) << "\n  glibc:     " << Describe(theirs);
}

// What a zone shows at an instant, apart from the clock reading.
struct ZoneState {
    long gmtoff;
    int isdst;
    std::string name;
    bool operator==(const ZoneState&) const = default;
};

inline ZoneState GlibcState(int64_t t)
{
    const struct tm m = GlibcLocal(t);
    return {m.tm_gmtoff, m.tm_isdst, m.tm_zone ? m.tm_zone : ""};
}

inline ZoneState ConverterState(const ZoneRule& rule, int64_t t)
{
    struct tm m;
    std::memset(&m, 0, sizeof m);
    ZoneLocalTime(rule, t, &m);
    return {m.tm_gmtoff, m.tm_isdst, m.tm_zone ? m.tm_zone : ""};
}

// The first second of every change of state in [from, to), sampled every
// step seconds and pinned down by bisection.
inline std::vector<int64_t> Changes(const std::function<ZoneState(int64_t)>& state, int64_t from, int64_t to,
                                    int64_t step)
{
    std::vector<int64_t> out;
    ZoneState before = state(from);
    for (int64_t t = from; t < to;) {
        const int64_t next = t + step < to ? t + step : to;
        ZoneState after = state(next);
        if (!(after == before)) {
            int64_t lo = t, hi = next;  // state(lo) is before, state(hi) differs
            while (hi - lo > 1) {
                const int64_t mid = lo + (hi - lo) / 2;
                (state(mid) == before ? lo : hi) = mid;
            }
            out.push_back(hi);
        }
        before = after;
        t = next;
    }
    return out;
}

// Compares the converter with glibc on every step in [from, to) and one
// second before, at and after every change either of them makes there.
// Returns glibc's changes.
inline std::vector<int64_t> ExpectSameAsGlibcOver(const ZoneRule& rule, int64_t from, int64_t to, int64_t step)
{
    for (int64_t t = from; t < to; t += step) {
        EXPECT_TRUE(SameAsGlibc(rule, t));
        if (::testing::Test::HasFailure()) return {};
    }
    std::vector<int64_t> glibc = Changes(GlibcState, from, to, step);
    std::vector<int64_t> mine = Changes([&](int64_t t) { return ConverterState(rule, t); }, from, to, step);
    for (const std::vector<int64_t>* changes : {&glibc, &mine}) {
        for (int64_t c : *changes) {
            for (int64_t t : {c - 1, c, c + 1}) EXPECT_TRUE(SameAsGlibc(rule, t));
        }
    }
    EXPECT_EQ(mine, glibc) << "the two change at different instants";
    return glibc;
}
