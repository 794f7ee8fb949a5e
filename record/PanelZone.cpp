#include "record/PanelZone.h"

#include <algorithm>
#include <new>
#include <vector>

#include "record/Calendar.h"
#include "record/ZoneRule.h"

struct PanelZone {
    ZoneRule rule;
};

void ParsePanelZone(WTDPANELINST* pInst)
{
    if (!pInst->pZone) pInst->pZone = new (std::nothrow) PanelZone;
    if (!pInst->pZone) return;
    ParseZoneRule(pInst->szTZ, &pInst->pZone->rule);
}

void FreePanelZone(WTDPANELINST* pInst)
{
    delete pInst->pZone;
    pInst->pZone = nullptr;
    delete pInst->pHomeZone;
    pInst->pHomeZone = nullptr;
}

void ParsePanelHomeZone(WTDPANELINST* pInst, const char* pszTZ)
{
    if (!pszTZ) {
        delete pInst->pHomeZone;
        pInst->pHomeZone = nullptr;
        return;
    }
    if (!pInst->pHomeZone) pInst->pHomeZone = new (std::nothrow) PanelZone;
    if (pInst->pHomeZone) ParseZoneRule(pszTZ, &pInst->pHomeZone->rule);
}

bool PanelLocalTime(const WTDPANELINST* pInst, double t, struct tm* ptm)
{
    static const ZoneRule utc;
    const ZoneRule& rule = pInst->pZone ? pInst->pZone->rule : utc;
    return ZoneLocalTime(rule, static_cast<int64_t>(t), ptm);
}

namespace {

constexpr int64_t kDay = 86400;

// The clock's wall time at t as seconds of its own calendar; false when t
// cannot be broken down.
bool WallTimeAt(const WTDPANELINST* pInst, int64_t t, int64_t* pWall)
{
    struct tm local;
    if (t < 0 || t > 0xFFFFFFFFLL || !PanelLocalTime(pInst, static_cast<double>(t), &local)) return false;
    *pWall = DaysFromCivil(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday) * kDay + local.tm_hour * 3600 +
             local.tm_min * 60 + local.tm_sec;
    return true;
}

// The smallest t in [lo, hi] whose wall time is at least wall; wall times
// rise over the range, which lies inside one forward change.
int64_t FirstInstantFrom(const WTDPANELINST* pInst, int64_t wall, int64_t lo, int64_t hi)
{
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        int64_t w;
        if (WallTimeAt(pInst, mid, &w) && w >= wall)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace

// The offsets from UTC a day before and after bound every instant that can
// show the wall time: no zone changes twice within two days.
WallTimeMatch PanelInstantOfWallTime(const WTDPANELINST* pInst, int64_t wallSeconds, int64_t* pt)
{
    std::vector<int64_t> offsets;
    for (int64_t probe : {wallSeconds - kDay, wallSeconds, wallSeconds + kDay}) {
        int64_t w;
        if (WallTimeAt(pInst, probe, &w) && std::find(offsets.begin(), offsets.end(), w - probe) == offsets.end())
            offsets.push_back(w - probe);
    }
    if (offsets.empty()) return WallTimeMatch::None;
    std::vector<int64_t> matches;
    for (int64_t offset : offsets) {
        int64_t w;
        if (WallTimeAt(pInst, wallSeconds - offset, &w) && w == wallSeconds) matches.push_back(wallSeconds - offset);
    }
    if (!matches.empty()) {
        *pt = *std::min_element(matches.begin(), matches.end());
        return matches.size() > 1 ? WallTimeMatch::Repeated : WallTimeMatch::Exact;
    }
    const auto [lowest, highest] = std::minmax_element(offsets.begin(), offsets.end());
    *pt = FirstInstantFrom(pInst, wallSeconds, wallSeconds - *highest, wallSeconds - *lowest);
    return WallTimeMatch::Skipped;
}

bool PanelHomeTime(const WTDPANELINST* pInst, double t, struct tm* ptm)
{
    return pInst->pHomeZone && ZoneLocalTime(pInst->pHomeZone->rule, static_cast<int64_t>(t), ptm);
}
