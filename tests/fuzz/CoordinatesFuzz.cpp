// The coordinates text of a zone database entry, as the zone dialog reads
// it: the text up to its NUL. A text that reads as a place on the globe must
// show in a form that reads back as the same place.
#include <cmath>
#include <cstring>

#include "dialogs/Coordinates.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    WTDCOORDS coords;
    std::memset(&coords, 0, sizeof coords);
    const BOOL read = ParseCoordinates(text.c_str(), &coords);

    CHAR szShown[CCH_COORDTEXT];
    FormatCoordinates(&coords, szShown);
    FUZZ_CHECK(std::strlen(szShown) < CCH_COORDTEXT);
    FUZZ_CHECK(std::isfinite(CoordToDegrees(coords.sLatDegrees, coords.bLatMinutes, coords.bLatSouth)));
    FUZZ_CHECK(std::isfinite(CoordToDegrees(coords.sLongDegrees, coords.bLongMinutes, coords.bLongWest)));
    if (!read || !CoordsInRange(&coords)) return 0;

    WTDCOORDS again;
    std::memset(&again, 0, sizeof again);
    FUZZ_CHECK(ParseCoordinates(szShown, &again));
    FUZZ_CHECK(std::memcmp(&again, &coords, sizeof coords) == 0);
    return 0;
}
