// The place search over the system's place database, as the dialogs and
// --find-place use it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/geo/pmgeo.h"

namespace {

std::vector<GEOPLACE> Find(const char* text, ULONG cMax = 10)
{
    std::vector<GEOPLACE> places(cMax);
    places.resize(GeoFindPlaces(text, places.data(), cMax));
    return places;
}

TEST(GeoFindPlaces, FindsPlacesByTheBeginningOfTheirNames)
{
    struct Row {
        const char* name;
        const char* text;
        const char* firstName;
        const char* firstCountryCode;
        const char* firstZone;
    } rows[] = {
        {"a whole name", "Tokyo", "Tokyo", "JP", "Asia/Tokyo"},
        {"in lower case", "seattle", "Seattle", "US", "America/Los_Angeles"},
        {"without its accent", "sao paulo", "São Paulo", "BR", "America/Sao_Paulo"},
        {"a prefix across a blank, most populous first", "new y", "New York", "US", "America/New_York"},
        {"with blanks around it", "  Kathmandu ", "Kathmandu", "NP", "Asia/Kathmandu"},
        {"with an apostrophe", "N'Djamena", "N'Djamena", "TD", "Africa/Ndjamena"},
        {"without the apostrophe", "ndjamena", "N'Djamena", "TD", "Africa/Ndjamena"},
        {"with a typographic apostrophe", "Xi\u2019an", "Xi'an", "CN", "Asia/Shanghai"},
        {"a hyphen typed as a blank", "stoke on", "Stoke-on-Trent", "GB", "Europe/London"},
    };
    for (const Row& r : rows) {
        const std::vector<GEOPLACE> found = Find(r.text);
        ASSERT_FALSE(found.empty()) << r.name;
        EXPECT_STREQ(found[0].szName, r.firstName) << r.name;
        EXPECT_STREQ(found[0].szCountryCode, r.firstCountryCode) << r.name;
        EXPECT_STREQ(found[0].szZone, r.firstZone) << r.name;
    }
}

TEST(GeoFindPlaces, GivesThePlaceWithItsStateCountryAndCoordinates)
{
    const std::vector<GEOPLACE> found = Find("Seattle", 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].szState, "Washington");
    EXPECT_STREQ(found[0].szCountry, "United States of America");
    EXPECT_NEAR(found[0].dLatitude, 47.606, 0.001);
    EXPECT_NEAR(found[0].dLongitude, -122.332, 0.001);
    EXPECT_GT(found[0].ulPopulation, 500000u);
}

TEST(GeoFindPlaces, OffersNothingForShortTextsRulesAndUnknownNames)
{
    const struct {
        const char* name;
        const char* text;
    } rows[] = {
        {"empty", ""},
        {"one letter", "S"},
        {"one letter among blanks", "  S  "},
        {"a zone rule", "JST-9"},
        {"a rule with a daylight part", "EST5EDT"},
        {"a name with a digit", "Seattle1"},
        {"a name no place has", "Qzxqzxq"},
        {"only punctuation", "''--"},
        {"not UTF-8", "S\xE3o Paulo"},
    };
    for (const auto& r : rows) EXPECT_TRUE(Find(r.text).empty()) << r.name;
}

TEST(GeoFindPlaces, FillsNoMoreThanAsked)
{
    EXPECT_EQ(Find("San", 10).size(), 10u);
    EXPECT_EQ(Find("San", 3).size(), 3u);
    GEOPLACE place;
    EXPECT_EQ(GeoFindPlaces("San", &place, 0), 0u);
}

TEST(GeoFindPlaces, PutsEqualNamesFirstThenTheMostPopulous)
{
    // "Paris" is also the beginning of larger or smaller places' names; the
    // places called just "Paris" come first, the French capital before them.
    const std::vector<GEOPLACE> found = Find("paris");
    ASSERT_GE(found.size(), 2u);
    EXPECT_STREQ(found[0].szCountryCode, "FR");
    for (size_t i = 1; i < found.size(); ++i) {
        const bool exact = std::strcmp(found[i].szName, "Paris") == 0;
        const bool exactBefore = std::strcmp(found[i - 1].szName, "Paris") == 0;
        EXPECT_FALSE(exact && !exactBefore) << "an equal name after a longer one at " << i;
        if (exact == exactBefore) {
            EXPECT_LE(found[i].ulPopulation, found[i - 1].ulPopulation) << found[i].szName;
        }
    }
}

TEST(GeoFindPlaces, GivesEachPlaceOnce)
{
    const std::vector<GEOPLACE> found = Find("sa", 10);
    for (size_t i = 0; i < found.size(); ++i)
        for (size_t j = i + 1; j < found.size(); ++j)
            EXPECT_FALSE(std::strcmp(found[i].szName, found[j].szName) == 0 &&
                         found[i].dLatitude == found[j].dLatitude && found[i].dLongitude == found[j].dLongitude)
                << found[i].szName;
}

TEST(GeoPreparePlaces, SearchesWhileTheWorkerLoadsWaitForItsData)
{
    // Searches from several threads start with the load: each must see the
    // whole index, never one half built (AddressSanitizer watches the reads).
    GeoPreparePlaces();
    std::vector<std::string> zones(4);
    std::vector<std::thread> searches;
    for (size_t i = 0; i < zones.size(); ++i)
        searches.emplace_back([&zones, i] {
            const std::vector<GEOPLACE> found = Find("Tokyo", 1);
            if (!found.empty()) zones[i] = found[0].szZone;
        });
    GeoPreparePlaces();
    for (std::thread& t : searches) t.join();
    for (const std::string& zone : zones) EXPECT_EQ(zone, "Asia/Tokyo");
}

}  // namespace
