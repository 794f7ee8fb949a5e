#include "record/PanelZone.h"

#include <new>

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

bool PanelHomeTime(const WTDPANELINST* pInst, double t, struct tm* ptm)
{
    return pInst->pHomeZone && ZoneLocalTime(pInst->pHomeZone->rule, static_cast<int64_t>(t), ptm);
}
