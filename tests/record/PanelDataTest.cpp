#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>
#include <string>

#include "record/PanelData.h"

namespace {

void SetUcs2(UniChar* dst, const std::u16string& s)
{
    for (size_t i = 0; i < s.size(); ++i) dst[i] = s[i];
    dst[s.size()] = 0;
}

WTDPANELDATA FullRecord()
{
    WTDPANELDATA d;
    std::memset(&d, 0, sizeof d);
    d.cb = WTD_RECORD_SIZE;
    d.flFlags = WTDF_LINES | WTDF_COORDS | WTDF_TIME_CUSTOM | WTDF_DATE_ALT;
    std::string tz(WTD_TZ_MAX, 'Z');
    std::memcpy(d.szTZ, tz.data(), tz.size());
    std::string locale(WTD_LOCALE_MAX, 'l');
    std::memcpy(d.szLocale, locale.data(), locale.size());
    d.coords.sLatDegrees = -33;
    d.coords.bLatMinutes = 52;
    d.coords.sLongDegrees = 0;
    d.coords.bLongMinutes = 7;
    d.coords.bLongWest = 1;
    SetUcs2(d.uniDesc, std::u16string(WTD_DESC_MAX, u'\u00e9'));
    SetUcs2(d.uniTimeFormat, u"%H:%M");
    SetUcs2(d.uniDateFormat, std::u16string(WTD_FORMAT_MAX, u'x'));
    d.bDescWidth = 40;
    return d;
}

TEST(PanelDataPacking, WritesLittleEndianBytes)
{
    WTDPANELDATA d = FullRecord();
    d.flFlags = 0x02020000;
    BYTE b[WTD_RECORD_SIZE];
    PackPanelData(&d, b);
    EXPECT_EQ(b[0], 0x74);  // 628
    EXPECT_EQ(b[1], 0x02);
    EXPECT_EQ(b[4], 0x00);
    EXPECT_EQ(b[6], 0x02);
    EXPECT_EQ(b[7], 0x02);
    EXPECT_EQ(b[104], 0xDF);  // -33
    EXPECT_EQ(b[105], 0xFF);
    EXPECT_EQ(b[106], 52);
    EXPECT_EQ(b[110], 7);
    EXPECT_EQ(b[111], 1);
    EXPECT_EQ(b[112], 0xE9);  // U+00E9
    EXPECT_EQ(b[113], 0x00);
    EXPECT_EQ(b[624], 40);
}

TEST(PanelDataPacking, RecordReadBackYieldsIdenticalBytes)
{
    WTDPANELDATA d = FullRecord();
    BYTE first[WTD_RECORD_SIZE], second[WTD_RECORD_SIZE];
    PackPanelData(&d, first);
    WTDPANELDATA back;
    UnpackPanelData(first, &back);
    PackPanelData(&back, second);
    EXPECT_EQ(0, std::memcmp(first, second, WTD_RECORD_SIZE));
    EXPECT_EQ(0, std::memcmp(&d, &back, sizeof d));
    EXPECT_EQ(std::string(back.szTZ).size(), size_t(WTD_TZ_MAX));
    EXPECT_EQ(first[8 + 63], 0) << "the zone rule's 64th byte is its terminator";
    EXPECT_EQ(std::string(back.szLocale).size(), size_t(WTD_LOCALE_MAX));
    EXPECT_EQ(first[72 + 31], 0);
}

TEST(PanelDataPacking, RandomRecordsSurviveTheRoundTrip)
{
    std::mt19937 rng(628);
    for (int n = 0; n < 500; ++n) {
        BYTE in[WTD_RECORD_SIZE];
        for (BYTE& b : in) b = static_cast<BYTE>(rng());
        // Strings end inside their fields, as this program writes them.
        in[8 + 63] = in[72 + 31] = 0;
        in[112 + 254] = in[112 + 255] = 0;
        in[368 + 126] = in[368 + 127] = 0;
        in[496 + 126] = in[496 + 127] = 0;
        WTDPANELDATA d;
        UnpackPanelData(in, &d);
        BYTE out[WTD_RECORD_SIZE];
        PackPanelData(&d, out);
        ASSERT_EQ(0, std::memcmp(in, out, WTD_RECORD_SIZE)) << "record " << n;
    }
}

TEST(PanelDataPacking, UnterminatedForeignStringsAreCutInsideTheirFields)
{
    BYTE in[WTD_RECORD_SIZE];
    std::memset(in, 'A', sizeof in);
    WTDPANELDATA d;
    UnpackPanelData(in, &d);
    EXPECT_EQ(std::strlen(d.szTZ), size_t(WTD_TZ_MAX));
    EXPECT_EQ(std::strlen(d.szLocale), size_t(WTD_LOCALE_MAX));
    EXPECT_EQ(d.uniDesc[127], 0);
    EXPECT_EQ(d.uniTimeFormat[63], 0);
    EXPECT_EQ(d.uniDateFormat[63], 0);
}

TEST(PanelDataDefault, IsTheLocalClockInSystemStyles)
{
    const UniChar desc[] = {'(', 'L', 'o', 'c', 'a', 'l', ' ', 'T', 'i', 'm', 'e', ')', 0};
    std::string longTZ(80, 'E');
    WTDPANELDATA d;
    std::memset(&d, 0xAA, sizeof d);
    InitDefaultPanelData(&d, longTZ.c_str(), desc);
    EXPECT_EQ(d.cb, WTD_RECORD_SIZE);
    EXPECT_EQ(d.flFlags, 0x02020000u);
    EXPECT_EQ(std::string(d.szTZ), longTZ.substr(0, WTD_TZ_MAX));
    EXPECT_EQ(d.szLocale[0], 0);
    EXPECT_EQ(0, std::memcmp(d.uniDesc, desc, sizeof desc));
    EXPECT_EQ(d.uniTimeFormat[0], '%');
    EXPECT_EQ(d.uniTimeFormat[1], 'X');
    EXPECT_EQ(d.uniTimeFormat[2], 0);
    EXPECT_EQ(d.uniDateFormat[1], 'x');
    EXPECT_EQ(d.bDescWidth, 0);
    WTDCOORDS zero = {};
    EXPECT_EQ(0, std::memcmp(&d.coords, &zero, sizeof zero));
    EXPECT_EQ(d.uniDesc[13], 0) << "bytes behind the terminator are zero";
    EXPECT_EQ(d.abReserved[0] | d.abReserved[1] | d.abReserved[2] | d.usReserved, 0);
}

TEST(PanelDataCoordinates, KeepTheirSignBetweenZeroAndMinusOneDegree)
{
    struct Row {
        const char* name;
        bool negative;
        USHORT degrees;
        UCHAR minutes;
        SHORT storedDegrees;
        UCHAR marker;
        double value;
    } rows[] = {
        {"London latitude", false, 51, 30, 51, 0, 51.5},
        {"London longitude 0°7' W", true, 0, 7, 0, 1, -7 / 60.0},
        {"Sydney latitude", true, 33, 52, -33, 0, -(33 + 52 / 60.0)},
        {"zero is not negative", true, 0, 0, 0, 0, 0.0},
        {"east of Greenwich", false, 0, 7, 0, 0, 7 / 60.0},
        {"south pole", true, 90, 0, -90, 0, -90.0},
        {"date line west", true, 180, 0, -180, 0, -180.0},
    };
    for (const Row& r : rows) {
        COORDPART p = MakeCoordPart(r.negative, r.degrees, r.minutes);
        EXPECT_EQ(p.sDegrees, r.storedDegrees) << r.name;
        EXPECT_EQ(p.bMinutes, r.minutes) << r.name;
        EXPECT_EQ(p.bNegativeZero, r.marker) << r.name;
        EXPECT_DOUBLE_EQ(CoordToDegrees(p.sDegrees, p.bMinutes, p.bNegativeZero), r.value) << r.name;
    }
}

TEST(PanelDataCoordinates, RecordsWithoutTheMarkerReadAsBefore)
{
    // 0°7' stored by a program that knew no marker reads as east.
    EXPECT_DOUBLE_EQ(CoordToDegrees(0, 7, 0), 7 / 60.0);
    EXPECT_FALSE(IsCoordNegative(0, 0));
    // The marker means nothing beside non-zero degrees: their sign rules.
    EXPECT_DOUBLE_EQ(CoordToDegrees(12, 0, 1), 12.0);
}

TEST(PanelDataCoordinates, EveryDegreeAndMinuteRoundTrips)
{
    for (int deg = -180; deg <= 180; ++deg)
        for (int min = 0; min < 60; ++min)
            for (bool negZero : {false, true}) {
                if (negZero && deg != 0) continue;
                bool negative = deg < 0 || negZero;
                COORDPART p = MakeCoordPart(negative, static_cast<USHORT>(deg < 0 ? -deg : deg), static_cast<UCHAR>(min));
                double expected = (deg < 0 ? -deg : deg) + min / 60.0;
                if (negative && (deg != 0 || min != 0)) expected = -expected;
                ASSERT_DOUBLE_EQ(CoordToDegrees(p.sDegrees, p.bMinutes, p.bNegativeZero), expected)
                    << deg << "°" << min << "' " << negZero;
            }
}

}  // namespace

namespace {

TEST(PanelDataCoordinates, FromDecimalDegreesToTheNearestMinute)
{
    struct Row {
        const char* name;
        double latitude, longitude;
        WTDCOORDS expected;
    } rows[] = {
        {"Seattle, north and west", 47.606, -122.332, {47, 36, 0, -122, 20, 0}},
        {"Sydney, south and east", -33.868, 151.207, {-33, 52, 0, 151, 12, 0}},
        {"within a degree south and west: the markers", -0.5, -0.25, {0, 30, 1, 0, 15, 1}},
        {"within a degree north and east: no markers", 0.5, 0.25, {0, 30, 0, 0, 15, 0}},
        {"59.999 carries into the degrees", 59.999, -59.999, {60, 0, 0, -60, 0, 0}},
        {"0.9999 carries to one whole degree", -0.9999, 0.9999, {-1, 0, 0, 1, 0, 0}},
        {"less than half a minute south is no side", -0.001, -0.008, {0, 0, 0, 0, 0, 0}},
        {"half a minute rounds away from zero", 10.0 + 0.5 / 60, -(10.0 + 0.5 / 60), {10, 1, 0, -10, 1, 0}},
        {"the poles and the date line", -90.0, 180.0, {-90, 0, 0, 180, 0, 0}},
    };
    for (const Row& r : rows) {
        WTDCOORDS c;
        std::memset(&c, 0xAB, sizeof c);
        CoordsFromDegrees(r.latitude, r.longitude, &c);
        EXPECT_EQ(c.sLatDegrees, r.expected.sLatDegrees) << r.name;
        EXPECT_EQ(c.bLatMinutes, r.expected.bLatMinutes) << r.name;
        EXPECT_EQ(c.bLatSouth, r.expected.bLatSouth) << r.name;
        EXPECT_EQ(c.sLongDegrees, r.expected.sLongDegrees) << r.name;
        EXPECT_EQ(c.bLongMinutes, r.expected.bLongMinutes) << r.name;
        EXPECT_EQ(c.bLongWest, r.expected.bLongWest) << r.name;
        EXPECT_TRUE(CoordsInRange(&c)) << r.name;
    }
}

}  // namespace
