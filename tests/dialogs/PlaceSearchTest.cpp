// Finding a place by name in the clock setup page: the lines the
// description and zone fields offer as the user types, and what taking one
// puts into the page and, after OK, into the clock.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <QString>

#include "ClockPropsFixture.h"
#include "dialogs/Coordinates.h"
#include "tests/support/RequireLocale.h"
#include "tests/support/ScopedEnv.h"

namespace {

using namespace propstest;

// 2023-11-14 22:13:20 UTC, a Tuesday outside every daylight-saving time of
// the places below but São Paulo's, which has none any more.
constexpr long long kNowMs = 1700000000000LL;

constexpr USHORT kEnter = VK_NEWLINE;

// What the user saw on the page and what the clock holds after OK.
struct Outcome {
    alignas(8) WTDPANELDATA record{};  // packed: its UCS-2 fields need the start aligned
    ULONG lines = 0;
    std::string firstLine, description, zone, coordText, status;
    bool coordsTicked = false;
};

std::string Utf8(const std::u16string& s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size())).toStdString();
}

// Keys as the keyboard makes them, into whatever has the focus.
void TypeKeys(std::u16string_view text)
{
    for (char16_t c : text) WinSimulateKey(NULLHANDLE, 0, 0, USHORT(c));
}

void PressKeys(const std::vector<USHORT>& keys)
{
    for (USHORT vk : keys) WinSimulateKey(NULLHANDLE, 0, vk, vk == kEnter ? '\r' : vk == VK_ESC ? 0x1B : 0);
}

class PlaceSearch : public ClockPropsFixture {
protected:
    void SetUp() override
    {
        ClockPropsFixture::SetUp();
        WinSetSimulatedClock(kNowMs, 1);
        WinHoldClock(TRUE);
    }

    void TearDown() override
    {
        WinUseSystemClock();
        ClockPropsFixture::TearDown();
    }

    static ULONG Lines(HWND dlg, ULONG id)
    {
        return LONGFROMMR(WinSendMsg(Item(dlg, id), EM_QUERYCHOICECOUNT, MPVOID, MPVOID));
    }

    static std::string Line(HWND dlg, ULONG id, SHORT line)
    {
        CHAR sz[512] = "";
        WinSendMsg(Item(dlg, id), EM_QUERYCHOICETEXT, MPFROM2SHORT(line, sizeof sz), MPFROMP(sz));
        return sz;
    }

    // Opens the clock's notebook, empties the field, types the text into
    // it, notes the lines offered, presses the keys and notes the page;
    // then OK.
    Outcome Search(const std::u16string& description, ULONG field, std::u16string_view typed, std::vector<USHORT> keys)
    {
        static Outcome seen;
        static ULONG fieldId;
        static std::u16string_view text;
        static std::vector<USHORT> pressed;
        seen = {};
        fieldId = field;
        text = typed;
        pressed = std::move(keys);
        user = [](HWND dlg) {
            Type(dlg, fieldId, "");
            WinSetFocus(HWND_DESKTOP, Item(dlg, fieldId));
            TypeKeys(text);
            seen.lines = Lines(dlg, fieldId);
            seen.firstLine = Line(dlg, fieldId, 0);
            PressKeys(pressed);
            seen.description = FieldText(dlg, IDC_DESCRIPTION);
            seen.zone = FieldText(dlg, IDC_ZONERULE);
            seen.coordText = FieldText(dlg, IDC_COORDTEXT);
            seen.coordsTicked = Checked(dlg, IDC_USECOORDS);
            seen.status = StatusLine(dlg);
            PressButton(dlg, DID_OK);
        };
        const HWND panel = AddPanel(Record("CET-1CEST", description));
        EXPECT_EQ(EditClockProperties(client, USHORT(app.count - 1)), 1u);
        seen.record = Query(panel);
        return seen;
    }

    // 0 when M\u00fcnchen is found and taken as it should be; tells what was seen.
    int TakeMuenchenUnderGerman()
    {
        ScopedEnv all("LC_ALL", "de_DE.UTF-8"), language("LANGUAGE", nullptr);
        std::setlocale(LC_ALL, "");
        const Outcome o = Search(u"(Local Time)", IDC_DESCRIPTION, u"M\u00fcnch", {VK_DOWN, VK_NEWLINE});
        std::fprintf(stderr, "line \"%s\", description \"%s\", zone %s, coordinates %s\n", o.firstLine.c_str(),
                     o.description.c_str(), o.zone.c_str(), o.coordText.c_str());
        const bool ok = o.firstLine == "M\u00fcnchen, Bayern, Deutschland \u2014 23:13, UTC+01:00" &&
                        o.description == "M\u00fcnchen" && o.zone == "Europe/Berlin" && o.coordText == "+4808+01135" &&
                        Text(o.record.uniDesc) == u"M\u00fcnchen" && (o.record.flFlags & WTDF_COORDS);
        return ok ? 0 : 1;
    }

    static std::string CoordText(const WTDCOORDS& coords)
    {
        CHAR sz[CCH_COORDTEXT];
        FormatCoordinates(&coords, sz);
        return sz;
    }
};

const std::vector<USHORT> kTakeFirst = {VK_DOWN, kEnter};
const std::vector<USHORT> kTakeSecond = {VK_DOWN, VK_DOWN, kEnter};

TEST_F(PlaceSearch, ATakenPlaceSetsTheZoneTheCoordinatesAndTheDescription)
{
    struct Row {
        const char* name;
        std::u16string description;  // the clock's before
        ULONG field;
        std::u16string typed;
        std::vector<USHORT> keys;
        const char* firstLine;
        std::u16string newDescription;
        const char* zone;
        const char* coords;
        const char* status;
    } rows[] = {
        {"Tokyo typed as the description", u"(Local Time)", IDC_DESCRIPTION, u"Tokyo", kTakeFirst,
         "Tokyo, Tokyo, Japan \u2014 07:13, UTC+09:00", u"Tokyo", "Asia/Tokyo", "+3541+13942",
         "Now 07:13 JST, UTC+09:00"},
        {"Seattle typed as the zone keeps the clock's own description", u"Office", IDC_ZONERULE, u"Seattle", kTakeFirst,
         "Seattle, Washington, United States of America \u2014 14:13, UTC\u221208:00", u"Office", "America/Los_Angeles",
         "+4736-12220", "Now 14:13 PST, UTC-08:00"},
        {"sao paulo finds S\u00e3o Paulo; an empty description takes the name", u"", IDC_DESCRIPTION, u"sao paulo",
         kTakeFirst, "S\u00e3o Paulo, S\u00e3o Paulo, Brazil \u2014 19:13, UTC\u221203:00", u"S\u00e3o Paulo",
         "America/Sao_Paulo", "-2333-04638", "Now 19:13 -03, UTC-03:00"},
        {"new y as the zone replaces a default description", u"(Coordinated Universal Time)", IDC_ZONERULE, u"new y",
         kTakeFirst, "New York, New York, United States of America \u2014 17:13, UTC\u221205:00", u"New York",
         "America/New_York", "+4043-07400", "Now 17:13 EST, UTC-05:00"},
        {"Kathmandu, three quarters past the hour", u"(Local Time)", IDC_DESCRIPTION, u"Kathmandu", kTakeFirst,
         "Kathmandu, Bagmati Province, Nepal \u2014 03:58, UTC+05:45", u"Kathmandu", "Asia/Kathmandu", "+2742+08519",
         "Now 03:58 +0545, UTC+05:45"},
        {"a name with an apostrophe", u"", IDC_DESCRIPTION, u"N'Dj", kTakeFirst,
         "N'Djamena, N\u2019Djam\u00e9na Region, Chad \u2014 23:13, UTC+01:00", u"N'Djamena", "Africa/Ndjamena",
         "+1206+01503", "Now 23:13 WAT, UTC+01:00"},
        {"the second line, by the arrow keys", u"(Local Time)", IDC_ZONERULE, u"To", kTakeSecond,
         "Tokyo, Tokyo, Japan \u2014 07:13, UTC+09:00", u"Toronto", "America/Toronto", "+4342-07925",
         "Now 17:13 EST, UTC-05:00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Outcome o = Search(r.description, r.field, r.typed, r.keys);
        EXPECT_GE(o.lines, 1u);
        EXPECT_LE(o.lines, 10u);
        EXPECT_EQ(o.firstLine, r.firstLine);
        EXPECT_EQ(o.description, Utf8(r.newDescription));
        EXPECT_EQ(o.zone, r.zone);
        EXPECT_EQ(o.coordText, r.coords) << "shown at once";
        EXPECT_TRUE(o.coordsTicked);
        EXPECT_EQ(o.status, r.status) << "the status line tells the time there";
        EXPECT_EQ(Text(o.record.uniDesc), r.newDescription);
        EXPECT_STREQ(o.record.szTZ, r.zone);
        EXPECT_EQ(CoordText(o.record.coords), r.coords);
        EXPECT_TRUE(o.record.flFlags & WTDF_COORDS) << "the clock gets its sun or moon";
    }
}

TEST_F(PlaceSearch, TwoLettersOfferTenPlacesTheMostPopulousFirst)
{
    static std::vector<std::string> lines;
    lines.clear();
    user = [](HWND dlg) {
        WinSetFocus(HWND_DESKTOP, Item(dlg, IDC_DESCRIPTION));
        Type(dlg, IDC_DESCRIPTION, "");
        TypeKeys(u"Sa");
        for (SHORT i = 0; i < SHORT(Lines(dlg, IDC_DESCRIPTION)); ++i) lines.push_back(Line(dlg, IDC_DESCRIPTION, i));
        PressButton(dlg, DID_CANCEL);
    };
    AddPanel(Record("UTC0", u"Clock"));
    EXPECT_EQ(EditClockProperties(client, 0), 0u);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "S\u00e3o Paulo, S\u00e3o Paulo, Brazil \u2014 19:13, UTC\u221203:00");
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("S", 0), 0u) << line;
}

// From the second letter on, and never for a zone rule: anything with a
// digit is one.
TEST_F(PlaceSearch, SomeTextsOfferNothingAndStayAsTyped)
{
    struct Row {
        const char* name;
        ULONG field;
        std::u16string typed;
        std::u16string description;
        const char* zone;
        const char* status;
    } rows[] = {
        {"a text that finds nothing", IDC_DESCRIPTION, u"Xyzzyq", u"Xyzzyq", "CET-1CEST", "Now 23:13 CET, UTC+01:00"},
        {"one letter", IDC_DESCRIPTION, u"T", u"T", "CET-1CEST", "Now 23:13 CET, UTC+01:00"},
        {"an OS/2 rule", IDC_ZONERULE, u"JST-9", u"Clock", "JST-9", "Now 07:13 JST, UTC+09:00"},
        {"a rule whose letters begin place names", IDC_ZONERULE, u"EST5EDT", u"Clock", "EST5EDT",
         "Now 17:13 EST, UTC-05:00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Outcome o = Search(u"Clock", r.field, r.typed, {});
        EXPECT_EQ(o.lines, 0u);
        EXPECT_EQ(o.description, Utf8(r.description));
        EXPECT_EQ(o.zone, r.zone);
        EXPECT_EQ(o.status, r.status);
        EXPECT_FALSE(o.coordsTicked);
        EXPECT_EQ(Text(o.record.uniDesc), r.description);
        EXPECT_STREQ(o.record.szTZ, r.zone);
        EXPECT_FALSE(o.record.flFlags & WTDF_COORDS);
        EXPECT_EQ(CoordText(o.record.coords), "+0000+00000") << "the coordinates stay as they were";
    }
}

// Escape with the list open closes only the list: the notebook stays open
// and the text stays as typed. Once the list is closed Escape is Cancel.
TEST_F(PlaceSearch, EscapeClosesTheListAndLeavesTheText)
{
    struct Row {
        const char* name;
        std::vector<USHORT> keys;
        ULONG result;
        std::u16string description;
    } rows[] = {
        {"Escape, then OK", {VK_ESC}, 1, u"Seat"},
        {"Escape twice", {VK_ESC, VK_ESC}, 0, u"Clock"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        static const Row* row;
        static ULONG linesBefore, linesAfter;
        static std::string textAfter;
        row = &r;
        user = [](HWND dlg) {
            WinSetFocus(HWND_DESKTOP, Item(dlg, IDC_DESCRIPTION));
            Type(dlg, IDC_DESCRIPTION, "");
            TypeKeys(u"Seat");
            linesBefore = Lines(dlg, IDC_DESCRIPTION);
            PressKeys(row->keys);
            linesAfter = Lines(dlg, IDC_DESCRIPTION);
            textAfter = FieldText(dlg, IDC_DESCRIPTION);
            if (row->result) PressButton(dlg, DID_OK);
        };
        const HWND panel = AddPanel(Record("CET-1CEST", u"Clock"));
        EXPECT_EQ(EditClockProperties(client, USHORT(app.count - 1)), r.result);
        EXPECT_GE(linesBefore, 1u);
        EXPECT_EQ(linesAfter, 0u);
        EXPECT_EQ(textAfter, "Seat");
        const WTDPANELDATA record = Query(panel);
        EXPECT_EQ(Text(record.uniDesc), r.description);
        EXPECT_STREQ(record.szTZ, "CET-1CEST");
        EXPECT_FALSE(record.flFlags & WTDF_COORDS);
    }
}

// What a new user does: Add clock, "Seat", Seattle chosen, Enter, OK. The
// clock shows Seattle's time at once, with its sun.
TEST_F(PlaceSearch, AnAddedClockFoundByNameShowsThePlacesTimeAndSun)
{
    AddPanel(Record("UTC0", u"(Coordinated Universal Time)"));
    app.lastTick = kNowMs / 1000;
    TickClocks(&app, app.lastTick);
    static std::string chosen;
    user = [](HWND dlg) {
        TypeKeys(u"Seat");
        chosen = Line(dlg, FocusId(), 0);
        PressKeys(kTakeFirst);
        PressButton(dlg, DID_OK);
    };
    ASSERT_EQ(AddClock(client), 1u);
    ASSERT_EQ(app.count, 2);
    EXPECT_EQ(chosen, "Seattle, Washington, United States of America \u2014 14:13, UTC\u221208:00")
        << "the focus starts in the description, which the typing replaces";
    const WTDPANELDATA added = Query(app.panels[1]);
    EXPECT_EQ(Text(added.uniDesc), u"Seattle");
    EXPECT_STREQ(added.szTZ, "America/Los_Angeles");
    PANELTEXTS texts{};
    ASSERT_TRUE(QueryPanelTexts(app.panels[1], &texts));
    EXPECT_EQ(Text(texts.puniTime), u"14:13:20");
    EXPECT_TRUE(texts.fCoords);
    EXPECT_TRUE(texts.fDay) << "14:13 in Seattle in November is day";
}

// Under a German locale the names are German: "M\u00fcnch" finds M\u00fcnchen.
// The place names are read once a process, so this runs in one of its own.
TEST_F(PlaceSearch, GermanNamesUnderAGermanLocale)
{
    RequireLocale("de_DE.UTF-8");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit: the notebook's windows are still up, and the process ends here.
    EXPECT_EXIT(
        {
            const int rc = TakeMuenchenUnderGerman();
            std::fflush(stderr);
            std::_Exit(rc);
        },
        ::testing::ExitedWithCode(0), "line");
}

}  // namespace
