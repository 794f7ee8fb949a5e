#include "record/PanelData.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "record/LittleEndian.h"

namespace {

// Byte-order-independent writers and readers of the stored little-endian form.
struct Writer {
    BYTE* p;
    void u8(UCHAR v) { *p++ = v; }
    void u16(USHORT v) { number(v, sizeof v); }
    void u32(ULONG v) { number(v, sizeof v); }
    void number(ULONG v, int cb)
    {
        PutLittleEndian(v, p, cb);
        p += cb;
    }
    void bytes(const void* src, size_t n)
    {
        std::memcpy(p, src, n);
        p += n;
    }
    void ucs2(const UniChar* s, size_t n)
    {
        for (size_t i = 0; i < n; ++i) u16(s[i]);
    }
};

struct Reader {
    const BYTE* p;
    UCHAR u8() { return *p++; }
    USHORT u16() { return static_cast<USHORT>(number(sizeof(USHORT))); }
    ULONG u32() { return number(sizeof(ULONG)); }
    ULONG number(int cb)
    {
        const ULONG v = GetLittleEndian(p, cb);
        p += cb;
        return v;
    }
    void bytes(void* dst, size_t n)
    {
        std::memcpy(dst, p, n);
        p += n;
    }
    void ucs2(UniChar* s, size_t n)
    {
        for (size_t i = 0; i < n; ++i) s[i] = u16();
    }
};

void writeCoords(Writer& w, const WTDCOORDS& c)
{
    w.u16(static_cast<USHORT>(c.sLatDegrees));
    w.u8(c.bLatMinutes);
    w.u8(c.bLatSouth);
    w.u16(static_cast<USHORT>(c.sLongDegrees));
    w.u8(c.bLongMinutes);
    w.u8(c.bLongWest);
}

void readCoords(Reader& r, WTDCOORDS& c)
{
    c.sLatDegrees = static_cast<SHORT>(r.u16());
    c.bLatMinutes = r.u8();
    c.bLatSouth = r.u8();
    c.sLongDegrees = static_cast<SHORT>(r.u16());
    c.bLongMinutes = r.u8();
    c.bLongWest = r.u8();
}

template <size_t N>
void terminate(CHAR (&s)[N])
{
    s[N - 1] = '\0';
}

template <size_t N>
void terminate(UniChar (&s)[N])
{
    s[N - 1] = 0;
}

void copyUcs2(UniChar* dst, const UniChar* src, size_t maxUnits)
{
    size_t i = 0;
    for (; src && i < maxUnits && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
}

void copyAscii(UniChar* dst, const char* src)
{
    while ((*dst++ = static_cast<UCHAR>(*src++))) {
    }
}

}  // namespace

void PackPanelData(const WTDPANELDATA* pData, BYTE abOut[WTD_RECORD_SIZE])
{
    Writer w{abOut};
    w.u16(pData->cb);
    w.u16(pData->usReserved);
    w.u32(pData->flFlags);
    w.bytes(pData->szTZ, sizeof pData->szTZ);
    w.bytes(pData->szLocale, sizeof pData->szLocale);
    writeCoords(w, pData->coords);
    w.ucs2(pData->uniDesc, std::size(pData->uniDesc));
    w.ucs2(pData->uniTimeFormat, std::size(pData->uniTimeFormat));
    w.ucs2(pData->uniDateFormat, std::size(pData->uniDateFormat));
    w.u8(pData->bDescWidth);
    w.bytes(pData->abReserved, sizeof pData->abReserved);
}

void UnpackPanelData(const BYTE abIn[WTD_RECORD_SIZE], WTDPANELDATA* pData)
{
    Reader r{abIn};
    pData->cb = r.u16();
    pData->usReserved = r.u16();
    pData->flFlags = r.u32();
    r.bytes(pData->szTZ, sizeof pData->szTZ);
    r.bytes(pData->szLocale, sizeof pData->szLocale);
    readCoords(r, pData->coords);
    r.ucs2(pData->uniDesc, std::size(pData->uniDesc));
    r.ucs2(pData->uniTimeFormat, std::size(pData->uniTimeFormat));
    r.ucs2(pData->uniDateFormat, std::size(pData->uniDateFormat));
    pData->bDescWidth = r.u8();
    r.bytes(pData->abReserved, sizeof pData->abReserved);
    // A record from elsewhere may fill a field to its end; readers rely on
    // every string ending inside its field.
    terminate(pData->szTZ);
    terminate(pData->szLocale);
    terminate(pData->uniDesc);
    terminate(pData->uniTimeFormat);
    terminate(pData->uniDateFormat);
}

void InitDefaultPanelData(WTDPANELDATA* pData, PCSZ pszTZ, const UniChar* puniDesc)
{
    std::memset(pData, 0, sizeof *pData);
    pData->cb = WTD_RECORD_SIZE;
    pData->flFlags = WTDF_DEFAULT;
    if (pszTZ) std::strncpy(pData->szTZ, pszTZ, WTD_TZ_MAX);
    copyUcs2(pData->uniDesc, puniDesc, WTD_DESC_MAX);
    copyAscii(pData->uniTimeFormat, "%X");
    copyAscii(pData->uniDateFormat, "%x");
}

COORDPART MakeCoordPart(bool fNegative, USHORT usDegrees, UCHAR bMinutes)
{
    COORDPART part{};
    part.sDegrees = static_cast<SHORT>(fNegative ? -static_cast<LONG>(usDegrees) : usDegrees);
    part.bMinutes = bMinutes;
    part.bNegativeZero = (fNegative && usDegrees == 0 && bMinutes != 0) ? 1 : 0;
    return part;
}

bool IsCoordNegative(SHORT sDegrees, UCHAR bNegativeZero)
{
    return sDegrees < 0 || (sDegrees == 0 && bNegativeZero == 1);
}

double CoordToDegrees(SHORT sDegrees, UCHAR bMinutes, UCHAR bNegativeZero)
{
    double magnitude = (sDegrees < 0 ? -sDegrees : sDegrees) + bMinutes / 60.0;
    return IsCoordNegative(sDegrees, bNegativeZero) ? -magnitude : magnitude;
}

namespace {

int DegreesMagnitude(SHORT sDegrees)
{
    return sDegrees < 0 ? -sDegrees : sDegrees;
}

// One axis within ±maxDegrees, the minutes included.
bool AxisInRange(SHORT sDegrees, UCHAR bMinutes, int maxDegrees)
{
    const int magnitude = DegreesMagnitude(sDegrees);
    return bMinutes < 60 && (magnitude < maxDegrees || (magnitude == maxDegrees && bMinutes == 0));
}

// One axis as NormaliseCoords brings it into range.
bool NormaliseAxis(COORDPART* pPart, int maxDegrees)
{
    if (AxisInRange(pPart->sDegrees, pPart->bMinutes, maxDegrees)) return true;
    int magnitude = DegreesMagnitude(pPart->sDegrees);
    int minutes = pPart->bMinutes;
    if (magnitude > maxDegrees || minutes > 60) return false;
    if (minutes == 60) {
        ++magnitude;
        minutes = 0;
    }
    if (magnitude >= maxDegrees) {
        magnitude = maxDegrees;
        minutes = 0;
    }
    *pPart = MakeCoordPart(IsCoordNegative(pPart->sDegrees, pPart->bNegativeZero), USHORT(magnitude), UCHAR(minutes));
    return true;
}

// One axis in signed degrees as its stored form, to the nearest minute.
COORDPART CoordPartFromDegrees(double dDegrees)
{
    const long totalMinutes = std::lround(std::fabs(dDegrees) * 60.0);
    // A value that rounds to 0°0′ has no side.
    return MakeCoordPart(dDegrees < 0 && totalMinutes != 0, USHORT(totalMinutes / 60), UCHAR(totalMinutes % 60));
}

void StoreCoordParts(const COORDPART& lat, const COORDPART& lon, WTDCOORDS* pCoords)
{
    pCoords->sLatDegrees = lat.sDegrees;
    pCoords->bLatMinutes = lat.bMinutes;
    pCoords->bLatSouth = lat.bNegativeZero;
    pCoords->sLongDegrees = lon.sDegrees;
    pCoords->bLongMinutes = lon.bMinutes;
    pCoords->bLongWest = lon.bNegativeZero;
}

}  // namespace

bool CoordsInRange(const WTDCOORDS* pCoords)
{
    return AxisInRange(pCoords->sLatDegrees, pCoords->bLatMinutes, 90) &&
           AxisInRange(pCoords->sLongDegrees, pCoords->bLongMinutes, 180);
}

bool NormaliseCoords(WTDCOORDS* pCoords)
{
    COORDPART lat = {pCoords->sLatDegrees, pCoords->bLatMinutes, pCoords->bLatSouth};
    COORDPART lon = {pCoords->sLongDegrees, pCoords->bLongMinutes, pCoords->bLongWest};
    if (!NormaliseAxis(&lat, 90) || !NormaliseAxis(&lon, 180)) return false;
    StoreCoordParts(lat, lon, pCoords);
    return true;
}

void CoordsFromDegrees(double dLatitude, double dLongitude, WTDCOORDS* pCoords)
{
    StoreCoordParts(CoordPartFromDegrees(dLatitude), CoordPartFromDegrees(dLongitude), pCoords);
}
