// The coordinate texts: the database's stored form read into a record's
// coordinates block, and the shown form written from one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CoordinatesFixture.h"
#include "dialogs/Coordinates.h"

namespace {

void ExpectCoords(const WTDCOORDS& got, const WTDCOORDS& want)
{
    EXPECT_EQ(got.sLatDegrees, want.sLatDegrees);
    EXPECT_EQ(got.bLatMinutes, want.bLatMinutes);
    EXPECT_EQ(got.bLatSouth, want.bLatSouth);
    EXPECT_EQ(got.sLongDegrees, want.sLongDegrees);
    EXPECT_EQ(got.bLongMinutes, want.bLongMinutes);
    EXPECT_EQ(got.bLongWest, want.bLongWest);
}

struct ParseCase {
    const char* name;
    const char* text;
    BOOL fRead;
    WTDCOORDS want;  // from a block of 0x55 bytes where nothing is read
    const char* shown;
};

constexpr UCHAR kUntouched = 0x55;
constexpr SHORT kUntouchedDegrees = 0x5555;

const ParseCase kParseCases[] = {
    {"NewYorkWithSeconds", "+404251-0740023", TRUE, Coords(40, 42, 0, -74, 0, 0), "+4042-07400"},
    {"Sydney", "-3352+15112", TRUE, Coords(-33, 52, 0, 151, 12, 0), "-3352+15112"},
    {"GreenwichWestOfZero", "+5130-00008", TRUE, Coords(51, 30, 0, 0, 8, 1), "+5130-00008"},
    {"QuitoSouthOfZero", "-0013-07830", TRUE, Coords(0, 13, 1, -78, 30, 0), "-0013-07830"},
    {"AccraBothNearZero", "+0533-00013", TRUE, Coords(5, 33, 0, 0, 13, 1), "+0533-00013"},
    {"MinusZeroWithoutMinutes", "-0000-00000", TRUE, Coords(0, 0, 0, 0, 0, 0), "+0000+00000"},
    // What fails keeps the latitude that was read, and nothing else.
    {"NoSecondSign", "+404251", FALSE,
     Coords(40, 42, 0, kUntouchedDegrees, kUntouched, kUntouched), nullptr},
    {"LeadingDigit", "404251-0740023", FALSE,
     Coords(kUntouchedDegrees, kUntouched, kUntouched, kUntouchedDegrees, kUntouched, kUntouched), nullptr},
    {"Empty", "", FALSE,
     Coords(kUntouchedDegrees, kUntouched, kUntouched, kUntouchedDegrees, kUntouched, kUntouched), nullptr},
    {"LatitudeWithoutMinutes", "+", FALSE,
     Coords(kUntouchedDegrees, kUntouched, kUntouched, kUntouchedDegrees, kUntouched, kUntouched), nullptr},
    {"SignBeyondSearch", "+40421111111111111111-0740023", FALSE,
     Coords(40, 42, 0, kUntouchedDegrees, kUntouched, kUntouched), nullptr},
    {"LongitudeWithoutMinutes", "+4042-", FALSE, Coords(40, 42, 0, kUntouchedDegrees, kUntouched, kUntouched), nullptr},
};

class ParseCoordinatesTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCoordinatesTest, ReadsBothPartsWithTheirSigns)
{
    const ParseCase& t = GetParam();
    WTDCOORDS c;
    std::memset(&c, kUntouched, sizeof c);
    EXPECT_EQ(ParseCoordinates(t.text, &c), t.fRead);
    ExpectCoords(c, t.want);
    if (t.shown) {
        EXPECT_EQ(CoordText(c), t.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(StoredTexts, ParseCoordinatesTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The latitude's minutes field takes the "+0" of the longitude, which then
// has no minutes: only the latitude is read. Into the zeroed block that the
// zone dialog gives, the database's default still means 0°0', 0°0'.
TEST(ParseCoordinates, DatabaseDefaultLeavesAZeroedBlockAtZero)
{
    WTDCOORDS c{};
    EXPECT_FALSE(ParseCoordinates("+0+0", &c));
    ExpectCoords(c, Coords(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(CoordText(c), "+0000+00000");
}

TEST(ParseCoordinates, NoTextIsNotRead)
{
    WTDCOORDS c{};
    EXPECT_FALSE(ParseCoordinates(nullptr, &c));
}

struct FormatCase {
    const char* name;
    WTDCOORDS coords;
    const char* shown;
};

const FormatCase kFormatCases[] = {
    {"NorthWest", Coords(40, 43, 0, -74, 0, 0), "+4043-07400"},
    {"SouthEast", Coords(-33, 52, 0, 151, 12, 0), "-3352+15112"},
    {"MarkersBesideZero", Coords(0, 8, 1, 0, 7, 1), "-0008-00007"},
    // Only the marker 1 counts, and only beside degrees 0.
    {"ForeignMarkerByte", Coords(0, 8, 2, 0, 7, 0xFF), "+0008+00007"},
    {"MarkerBesideNonZeroDegrees", Coords(10, 8, 1, 20, 7, 1), "+1008+02007"},
    {"Limits", Coords(90, 0, 0, -180, 0, 0), "+9000-18000"},
    {"WidestForeignRecord", Coords(-32768, 255, 0, -32768, 255, 0), "-32768255-32768255"},
    {"WidestPositive", Coords(32767, 255, 0, 32767, 255, 0), "+32767255+32767255"},
};

class FormatCoordinatesTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCoordinatesTest, WritesTheShownForm)
{
    const FormatCase& t = GetParam();
    EXPECT_EQ(CoordText(t.coords), t.shown);
}

INSTANTIATE_TEST_SUITE_P(Records, FormatCoordinatesTest, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The shown form of every block within the dialog's limits reads back as
// the same block: the stored form is the shown form without seconds.
TEST(CoordinateTexts, ShownFormReadsBackAsTheSameBlock)
{
    for (int lat = -90; lat <= 90; lat += 1)
        for (int lon = -180; lon <= 180; lon += 7)
            for (UCHAR minutes : {UCHAR(0), UCHAR(1), UCHAR(30), UCHAR(59)})
                for (int sign : {1, -1}) {
                    const COORDPART la = MakeCoordPart(sign < 0, USHORT(std::abs(lat)), minutes);
                    const COORDPART lo = MakeCoordPart(sign < 0, USHORT(std::abs(lon)), UCHAR(59 - minutes));
                    const WTDCOORDS c = Coords(la.sDegrees, la.bMinutes, la.bNegativeZero, lo.sDegrees, lo.bMinutes,
                                               lo.bNegativeZero);
                    WTDCOORDS back;
                    std::memset(&back, kUntouched, sizeof back);
                    const std::string text = CoordText(c);
                    SCOPED_TRACE(text);
                    ASSERT_TRUE(ParseCoordinates(text.c_str(), &back));
                    ASSERT_EQ(std::memcmp(&back, &c, sizeof c), 0);
                }
}

// A writer that went beyond the text's own length would be caught by the
// sanitizers; this one checks that the bytes after the buffer stay as they were.
TEST(FormatCoordinates, StaysInsideItsBuffer)
{
    CHAR sz[CCH_COORDTEXT + 8];
    std::memset(sz, '#', sizeof sz);
    const WTDCOORDS c = Coords(-32768, 255, 0, -32768, 255, 0);
    FormatCoordinates(&c, sz);
    EXPECT_EQ(std::strlen(sz), size_t(CCH_COORDTEXT - 1));
    for (size_t i = CCH_COORDTEXT; i < sizeof sz; ++i) EXPECT_EQ(sz[i], '#') << i;
}

}  // namespace
