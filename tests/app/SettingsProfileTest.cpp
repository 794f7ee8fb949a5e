// Reading the settings at start, the reset prompt, and the save on close and
// at the end of the desktop session.
#include "ProfileFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "app/Horaveld.h"
#include "app/HoraveldWindow.h"
#include "panel/DisplayPanel.h"
#include "tests/support/ScopedEnv.h"

namespace {

using namespace std::string_literals;

class SettingsProfileTest : public ProfileFixture {
protected:
    // Three clocks with records and appearances of their own, written by an
    // earlier run.
    void PutThreeClocks()
    {
        Put({{"Count", Number(3, 2)},
             {Key(PRF_KEY_PANEL, 0), Bytes(Record(0, "UTC0", u"Greenwich"))},
             {Key(PRF_KEY_LOOK, 0), Bytes(Look("DejaVu Sans", 0x102030, 0x405060, 0x708090, 0xA0B0C0))},
             {Key(PRF_KEY_PANEL, 1), Bytes(Record(1, "CET-1CEST", u"Paris"))},
             {Key(PRF_KEY_LOOK, 1), Bytes(Look("", WTD_NOCOLOR, 0x00FF00, WTD_NOCOLOR, WTD_NOCOLOR))},
             {Key(PRF_KEY_PANEL, 2), Bytes(Record(2, "JST-9", u"Tokyo"))},
             {Key(PRF_KEY_LOOK, 2), Bytes(Look("DejaVu Serif", 0xFFFFFF, 0, 0x000001, 0x123456))}});
    }

    // A save the user asked for (Exit, F3, Close) without ending the loop.
    void Save() { SaveSettings(client); }

    // Puts a stand-in that never gives its record in place of clock i.
    void SilencePanel(USHORT i)
    {
        HWND silent = WinCreateWindow(client, "TestPanel", nullptr, 0, 0, 0, 10, 10, client, HWND_TOP, 6000 + i,
                                      nullptr, nullptr);
        WinSetWindowPtr(silent, QWL_USER, &logs[i]);
        WinDestroyWindow(Panel(i));
        app.panels[i] = silent;
    }

    std::optional<std::string> StoredRecord(USHORT i)
    {
        return Get(PRF_APP_CLOCKDATA, Key(PRF_KEY_PANEL, i).c_str());
    }
    std::optional<std::string> StoredLook(USHORT i) { return Get(PRF_APP_CLOCKDATA, Key(PRF_KEY_LOOK, i).c_str()); }

    HWND Panel(USHORT i) const { return app.panels[i]; }
};

TEST_F(SettingsProfileTest, AnItemIsReadOnlyAtExactlyItsSize)
{
    Put({{"Two", "ab"}, {"Empty", ""}, {"Four", "wxyz"}});
    HINI hini = PrfOpenProfileReadOnly(hab, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    struct Row {
        const char* name;
        HINI hini;
        const char* key;
        USHORT cbExpected;
        ULONG result;
        std::string dest;
    } rows[] = {
        {"exact size", hini, "Two", 2, 1, "ab--"},
        {"stored larger", hini, "Four", 2, 0, "----"},
        {"stored smaller", hini, "Two", 4, 0, "----"},
        {"stored empty", hini, "Empty", 1, 0, "----"},
        {"missing", hini, "None", 2, 0, "----"},
        {"null handle: the system profiles are never asked", NULLHANDLE, "Two", 2, 0, "----"},
    };
    for (const Row& r : rows) {
        std::string dest = "----";
        EXPECT_EQ(ReadProfileItem(dest.data(), r.cbExpected, r.hini, PRF_APP_CLOCKDATA, r.key), r.result) << r.name;
        EXPECT_EQ(dest, r.dest) << r.name;
    }
    PrfCloseProfile(hini);
}

TEST_F(SettingsProfileTest, PreferencesReplaceTheDefaultsOnlyAtTheirSizes)
{
    struct Row {
        const char* name;
        std::string flags, descWidth, threshold, perColumn, count;
        USHORT expFlags;
        UCHAR expDescWidth;
        USHORT expThreshold, expPerColumn, expCount;
    } rows[] = {
        {"all at their sizes", Number(1, 2), Number(70, 1), Number(80, 2), Number(3, 2), Number(5, 2), 1, 70, 80, 3, 5},
        {"a 4-byte Flags is another program's", Number(1, 4), Number(70, 1), Number(80, 2), Number(3, 2), Number(5, 2),
         0, 70, 80, 3, 5},
        {"every item of another size", Number(1, 1), Number(70, 2), Number(80, 4), Number(3, 1), Number(5, 4), 0, 55,
         50, 0, 0},
        {"a Count above twelve", Number(0, 2), Number(55, 1), Number(50, 2), Number(0, 2), Number(15, 2), 0, 55, 50, 0,
         12},
        {"the widest description and the most clocks per column", Number(0, 2), Number(100, 1), Number(50, 2),
         Number(12, 2), Number(2, 2), 0, 100, 50, 12, 2},
        {"a description wider than the panel is damage", Number(0, 2), Number(101, 1), Number(50, 2), Number(4, 2),
         Number(2, 2), 0, 55, 50, 4, 2},
        {"more clocks per column than there can be clocks", Number(0, 2), Number(30, 1), Number(50, 2),
         Number(13, 2), Number(2, 2), 0, 30, 50, 0, 2},
        {"60000 clocks per column and a width of 255", Number(0, 2), Number(255, 1), Number(50, 2),
         Number(60000, 2), Number(2, 2), 0, 55, 50, 0, 2},
    };
    for (const Row& r : rows) {
        std::remove(path.c_str());
        Put({{"Flags", r.flags}, {"DescWidth", r.descWidth}, {"CompactThreshold", r.threshold},
             {"PerColumn", r.perColumn}},
            PRF_APP_PREFERENCES);
        Put({{"Count", r.count}});
        app.flags = 0;
        app.descWidth = DEFAULT_DESC_WIDTH;
        app.compactThreshold = DEFAULT_COMPACT_THRESHOLD;
        app.perColumn = 0;
        app.count = 0;
        OpenSettingsProfile(&app);
        ReadPreferences(&app);
        ReadClockCount(&app);
        EXPECT_EQ(app.flags, r.expFlags) << r.name;
        EXPECT_EQ(app.descWidth, r.expDescWidth) << r.name;
        EXPECT_EQ(app.compactThreshold, r.expThreshold) << r.name;
        EXPECT_EQ(app.perColumn, r.expPerColumn) << r.name;
        EXPECT_EQ(app.count, r.expCount) << r.name;
        PrfCloseProfile(app.hini);
        app.hini = NULLHANDLE;
    }
}

TEST_F(SettingsProfileTest, ARecordReadsWithoutWhatItCannotShow)
{
    const WTDCOORDS sydney = {-33, 52, 0, 151, 12, 0};
    struct Row {
        const char* name;
        WTDCOORDS coords;
        UCHAR descWidth;
        bool fCoordsKept;
        UCHAR expDescWidth;
    } rows[] = {
        {"a place and the widest description", sydney, 100, true, 100},
        {"the poles and the date line", {90, 0, 0, 180, 0, 0}, 55, true, 55},
        {"the other pole and the date line from the east", {-90, 0, 0, -180, 0, 0}, 55, true, 55},
        {"just short of the bounds", {89, 59, 0, -179, 59, 0}, 55, true, 55},
        {"a description wider than the panel", sydney, 101, true, 0},
        {"a description width of 255", sydney, 255, true, 0},
        {"latitude beyond the pole", {91, 0, 0, 2, 20, 0}, 55, false, 55},
        {"latitude beyond the south pole", {-91, 0, 0, 2, 20, 0}, 55, false, 55},
        {"longitude beyond the date line", {48, 51, 0, 181, 0, 0}, 55, false, 55},
        {"longitude beyond the date line from the west", {48, 51, 0, -181, 0, 0}, 55, false, 55},
        {"61 minutes of latitude", {48, 61, 0, 2, 20, 0}, 55, false, 55},
        {"61 minutes of longitude", {48, 51, 0, 2, 61, 0}, 55, false, 55},
        {"the lowest signed degrees", {-32768, 0, 0, 2, 20, 0}, 55, false, 55},
    };
    for (const Row& r : rows) {
        std::remove(path.c_str());
        WTDPANELDATA stored = Record(0, "AEST-10AEDT", u"Sydney");
        stored.coords = r.coords;
        stored.bDescWidth = r.descWidth;
        Put({{Key(PRF_KEY_PANEL, 0), Bytes(stored)}});
        OpenSettingsProfile(&app);
        WTDPANELDATA d;
        ASSERT_TRUE(ReadClockRecord(app.hini, 0, &d)) << r.name;
        PrfCloseProfile(app.hini);
        app.hini = NULLHANDLE;
        EXPECT_EQ(d.bDescWidth, r.expDescWidth) << r.name;
        const ULONG flExpected = r.fCoordsKept ? stored.flFlags : stored.flFlags & ~WTDF_COORDS;
        EXPECT_EQ(d.flFlags, flExpected) << r.name << ": only the coordinates flag may go";
        const WTDCOORDS expected = r.fCoordsKept ? r.coords : WTDCOORDS{};
        EXPECT_EQ(std::memcmp(&d.coords, &expected, sizeof expected), 0) << r.name;
        EXPECT_EQ(Desc(d), u"Sydney") << r.name;
    }
}

// Whatever place the zone dialog lets the user set is read into range, in
// use or not, and saved so: 60 minutes are a degree more on the same side,
// the poles and the date line have no minutes. A place in range is saved
// byte for byte.
TEST_F(SettingsProfileTest, PlacesTheZoneDialogCanSetAreReadIntoRangeAndSavedSo)
{
    struct Row {
        const char* name;
        ULONG flCoords;  // WTDF_COORDS or 0
        WTDCOORDS stored, saved;
    } rows[] = {
        {"London, 0°7′ west", WTDF_COORDS, {51, 30, 0, 0, 7, 1}, {51, 30, 0, 0, 7, 1}},
        {"London, not in use", 0, {51, 30, 0, 0, 7, 1}, {51, 30, 0, 0, 7, 1}},
        {"60 minutes of latitude", WTDF_COORDS, {51, 60, 0, 0, 7, 1}, {52, 0, 0, 0, 7, 1}},
        {"60 minutes of latitude, not in use", 0, {51, 60, 0, 0, 7, 1}, {52, 0, 0, 0, 7, 1}},
        {"60 minutes south", WTDF_COORDS, {-33, 60, 0, 151, 60, 0}, {-34, 0, 0, 152, 0, 0}},
        {"60 minutes just south and west of zero", WTDF_COORDS, {0, 60, 1, 0, 60, 1}, {-1, 0, 0, -1, 0, 0}},
        {"60 minutes just north and east of zero", WTDF_COORDS, {0, 60, 0, 0, 60, 0}, {1, 0, 0, 1, 0, 0}},
        {"60 minutes up to the poles", WTDF_COORDS, {89, 60, 0, -179, 60, 0}, {90, 0, 0, -180, 0, 0}},
        {"minutes at the north pole and the date line", WTDF_COORDS, {90, 30, 0, 180, 30, 0}, {90, 0, 0, 180, 0, 0}},
        {"60 minutes at the south pole and the date line", WTDF_COORDS, {-90, 60, 0, -180, 60, 0},
         {-90, 0, 0, -180, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ForgetClocks();
        std::remove(path.c_str());
        WTDPANELDATA stored = Record(0, "GMT0BST", u"London");
        stored.flFlags = (stored.flFlags & ~WTDF_COORDS) | r.flCoords;
        stored.coords = r.stored;
        Put({{"Count", Number(1, 2)}, {Key(PRF_KEY_PANEL, 0), Bytes(stored)}});
        ASSERT_TRUE(StartClocks());
        Save();
        WTDPANELDATA expected = stored;
        expected.coords = r.saved;
        EXPECT_EQ(StoredRecord(0), Bytes(expected));
        Restart();
        Save();
        EXPECT_EQ(StoredRecord(0), Bytes(expected)) << "after a second run";
    }
}

// A record whose coordinates are off the globe but not in use is read as it
// is: the place only counts while the flag is set.
TEST_F(SettingsProfileTest, CoordinatesNotInUseAreLeftAlone)
{
    WTDPANELDATA stored = Record(0, "UTC0", u"Nowhere");
    stored.flFlags &= ~WTDF_COORDS;
    stored.coords = {123, 77, 0, 456, 88, 0};
    Put({{Key(PRF_KEY_PANEL, 0), Bytes(stored)}});
    OpenSettingsProfile(&app);
    WTDPANELDATA d;
    ASSERT_TRUE(ReadClockRecord(app.hini, 0, &d));
    EXPECT_EQ(d.flFlags, stored.flFlags);
    EXPECT_EQ(d.coords.sLatDegrees, 123);
}

TEST_F(SettingsProfileTest, ARecordOfAnotherFormatAsksBeforeTheWindowAndOkResetsEveryClock)
{
    Put({{"Count", Number(3, 2)},
         {Key(PRF_KEY_PANEL, 0), std::string(600, '\x11')},
         {Key(PRF_KEY_PANEL, 1), std::string(600, '\x11')},
         {Key(PRF_KEY_PANEL, 2), Bytes(Record(2, "JST-9", u"Tokyo"))}});
    boxAnswer = MBID_OK;
    ASSERT_TRUE(StartClocks());
    ASSERT_EQ(boxes.size(), 1u) << "only the first clock asks";
    EXPECT_EQ(boxes[0].caption, "Reset Configuration");
    EXPECT_EQ(boxes[0].text,
              "The clock settings format has changed, and the saved configuration is no longer valid.\r\n\n"
              "Select OK to reset your saved clocks to default settings, or Cancel to exit.");
    EXPECT_EQ(boxes[0].style, 0x4021u);
    EXPECT_EQ(boxes[0].owner, frame);
    ASSERT_EQ(app.count, 3);
    for (USHORT i : {0, 1}) {
        WTDPANELDATA d = QueryRecord(Panel(i));
        EXPECT_EQ(d.flFlags, ULONG(WTDF_DEFAULT | (i ? 0x70 : 0xF0))) << i;
        EXPECT_STREQ(d.szTZ, "EST5EDT") << i;
        EXPECT_EQ(Desc(d), u"(Local Time)") << i;
    }
    EXPECT_EQ(Desc(QueryRecord(Panel(2))), u"Tokyo") << "a readable record is kept";
    Save();
    EXPECT_EQ(StoredRecord(0)->size(), size_t(WTD_RECORD_SIZE)) << "the save rewrites the reset records";
}

TEST_F(SettingsProfileTest, CancelAtTheResetPromptEndsWithoutWindowAndWithoutWriting)
{
    Put({{"Count", Number(3, 2)}, {Key(PRF_KEY_PANEL, 0), std::string(600, '\x11')}});
    Put({{"Left", Number(10, 4)}}, PRF_APP_POSITION);
    const std::string before = prftest::ReadBytes(path);
    WinShowWindow(frame, FALSE);
    boxAnswer = MBID_CANCEL;
    OpenSettingsProfile(&app);
    app.columns = 0;  // as the entry routine leaves it before the clocks exist
    EXPECT_EQ(CreateClockPanels(frame, client), 0u);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(Drain()) << "WM_QUIT ends the loop";
    EXPECT_FALSE(WinIsWindowVisible(frame));
    for (HWND h : app.panels) EXPECT_EQ(h, NULLHANDLE);
    Save();
    WinSendMsg(client, WM_CLOSE, MPVOID, MPVOID);
    EXPECT_EQ(prftest::ReadBytes(path), before);
}

TEST_F(SettingsProfileTest, LaterUnreadableRecordsBecomeLocalClocksSilently)
{
    Put({{"Count", Number(3, 2)},
         {Key(PRF_KEY_PANEL, 0), Bytes(Record(0, "UTC0", u"Greenwich"))},
         {Key(PRF_KEY_PANEL, 2), Bytes(Record(2, "JST-9", u"Tokyo")).substr(0, 627)}});
    ASSERT_TRUE(StartClocks());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Desc(QueryRecord(Panel(0))), u"Greenwich");
    for (USHORT i : {1, 2}) {
        WTDPANELDATA d = QueryRecord(Panel(i));
        EXPECT_EQ(d.flFlags, 0x02020070u) << i;
        EXPECT_STREQ(d.szTZ, "EST5EDT") << i;
        EXPECT_EQ(Desc(d), u"(Local Time)") << i;
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(d.uniTimeFormat)), u"%X") << i;
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(d.uniDateFormat)), u"%x") << i;
    }
}

TEST_F(SettingsProfileTest, AppearanceIsAppliedOnlyFromARecordOfItsSize)
{
    Put({{"Count", Number(3, 2)},
         {Key(PRF_KEY_PANEL, 0), Bytes(Record(0, "UTC0", u"A"))},
         {Key(PRF_KEY_LOOK, 0), Bytes(Look("DejaVu Sans", 0x102030, WTD_NOCOLOR, 0x708090, 0xA0B0C0))},
         {Key(PRF_KEY_PANEL, 1), Bytes(Record(1, "UTC0", u"B"))},
         {Key(PRF_KEY_PANEL, 2), Bytes(Record(2, "UTC0", u"C"))},
         {Key(PRF_KEY_LOOK, 2), Bytes(Look("DejaVu Sans", 0x102030, 0x405060, 0, 0)).substr(0, 47)}});
    ASSERT_TRUE(StartClocks());
    WTDLOOK look;
    CollectLook(Panel(0), &look);
    EXPECT_STREQ(look.szFaceName, "DejaVu Sans");
    EXPECT_EQ(look.clrBackground, 0x102030u);
    EXPECT_EQ(look.clrForeground, WTD_NOCOLOR);
    EXPECT_EQ(look.clrBorder, 0x708090u);
    EXPECT_EQ(look.clrSeparator, 0xA0B0C0u);
    CHAR sz[40] = "";
    ULONG found;
    EXPECT_TRUE(WinQueryPresParam(Panel(0), PP_FONTNAMESIZE, 0, &found, sizeof sz, sz, QPF_NOINHERIT));
    EXPECT_STREQ(sz, "10.DejaVu Sans") << "a restored font is always 10 points";
    for (USHORT i : {1, 2}) {
        for (ULONG id : {PP_FONTNAMESIZE, PP_BACKGROUNDCOLOR, PP_FOREGROUNDCOLOR, PP_BORDERCOLOR, PP_SEPARATORCOLOR})
            EXPECT_EQ(WinQueryPresParam(Panel(i), id, 0, &found, sizeof sz, sz, QPF_NOINHERIT), 0u)
                << "clock " << i << " keeps the panel's own defaults, parameter " << id;
    }
}

TEST_F(SettingsProfileTest, SaveAndRestartBringBackEveryClockByteForByte)
{
    PutThreeClocks();
    const std::string panels[] = {Bytes(Record(0, "UTC0", u"Greenwich")), Bytes(Record(1, "CET-1CEST", u"Paris")),
                                  Bytes(Record(2, "JST-9", u"Tokyo"))};
    const std::string looks[] = {*StoredLook(0), *StoredLook(1), *StoredLook(2)};
    ASSERT_TRUE(StartClocks());
    ASSERT_EQ(app.count, 3);
    Save();
    for (USHORT i = 0; i < 3; ++i) {
        EXPECT_EQ(StoredRecord(i), panels[i]) << "record " << i << " after the first save";
        EXPECT_EQ(StoredLook(i), looks[i]) << "appearance " << i << " after the first save";
    }
    Restart();
    ASSERT_EQ(app.count, 3);
    EXPECT_TRUE(boxes.empty());
    for (USHORT i = 0; i < 3; ++i) EXPECT_EQ(Bytes(QueryRecord(Panel(i))), panels[i]) << "clock " << i;
    WinSendMsg(client, WM_CLOSE, MPVOID, MPVOID);
    EXPECT_TRUE(Drain());
    for (USHORT i = 0; i < 3; ++i) {
        EXPECT_EQ(StoredRecord(i), panels[i]) << "record " << i << " after the restart";
        EXPECT_EQ(StoredLook(i), looks[i]) << "appearance " << i << " after the restart";
    }
}

// The day marker's option has a key of its own: the items an older
// version reads keep their sizes and values.
TEST_F(SettingsProfileTest, TheDayMarkerOptionHasAKeyOfItsOwn)
{
    Put({{"Flags", Number(PREF_TITLEBAR, 2)}, {"DescWidth", Number(40, 1)}, {"CompactThreshold", Number(60, 2)},
         {"PerColumn", Number(3, 2)}},
        PRF_APP_PREFERENCES);
    app.fDayMark = TRUE;  // as the start sets it
    ASSERT_TRUE(StartClocks());
    EXPECT_TRUE(app.fDayMark) << "on without the key";
    app.fDayMark = FALSE;
    Save();
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, PRF_KEY_DAYMARKER), Number(0, 1));
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, "Flags"), Number(PREF_TITLEBAR, 2));
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, "DescWidth"), Number(40, 1));
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, "CompactThreshold"), Number(60, 2));
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, "PerColumn"), Number(3, 2));
    Restart();
    EXPECT_FALSE(app.fDayMark) << "read back";
    app.fDayMark = TRUE;
    Save();
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, PRF_KEY_DAYMARKER), Number(1, 1));
}

TEST_F(SettingsProfileTest, ADayMarkerValueOfAnotherSizeOrAboveOneIsIgnored)
{
    struct Row {
        const char* name;
        std::string value;
        BOOL expected;
    } rows[] = {
        {"off", Number(0, 1), FALSE},
        {"on", Number(1, 1), TRUE},
        {"two bytes", Number(0, 2), TRUE},
        {"a value above one", Number(7, 1), TRUE},
    };
    for (const Row& r : rows) {
        ForgetClocks();
        std::remove(path.c_str());
        Put({{PRF_KEY_DAYMARKER, r.value}}, PRF_APP_PREFERENCES);
        ASSERT_TRUE(StartClocks());
        EXPECT_EQ(app.fDayMark, r.expected) << r.name;
    }
}

TEST_F(SettingsProfileTest, SaveWritesInItsOrder)
{
    ASSERT_TRUE(StartClocks());  // the two default clocks
    app.columns = 1;
    Save();
    EXPECT_EQ(Get(nullptr, nullptr), prftest::List({PRF_APP_POSITION, PRF_APP_PREFERENCES, PRF_APP_CLOCKDATA}));
    EXPECT_EQ(Get(PRF_APP_POSITION, nullptr), prftest::List({"Left", "Bottom", "Width", "Height"}));
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, nullptr),
              prftest::List({"Flags", "DescWidth", "CompactThreshold", "PerColumn", PRF_KEY_DAYMARKER,
                             PRF_KEY_ALWAYSONTOP, PRF_KEY_ALLDESKTOPS, PRF_KEY_TRAYICON}));
    EXPECT_EQ(Get(PRF_APP_CLOCKDATA, nullptr),
              prftest::List({"Count", "WTDLook00", "WTDPanel00", "WTDLook01", "WTDPanel01"}));
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, "Flags"), Number(0, 2));
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, "DescWidth"), Number(55, 1));
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, "CompactThreshold"), Number(50, 2));
    EXPECT_EQ(Get(PRF_APP_CLOCKDATA, "Count"), Number(2, 2));
    SWP swp;
    WinQueryWindowPos(frame, &swp);
    EXPECT_EQ(Get(PRF_APP_POSITION, "Left"), Number(swp.x, 4));
    EXPECT_EQ(Get(PRF_APP_POSITION, "Height"), Number(swp.cy, 4));
    // The default clocks' appearance: the shell's colours and 9-point WarpSans.
    EXPECT_EQ(StoredLook(0), Bytes(Look("WarpSans", WTD_NOCOLOR, WTD_NOCOLOR, 0x404040, 0xA0A0A0)));
}

TEST_F(SettingsProfileTest, DeletingAClockRewritesTheRestAndLeavesTheLastRecordUnread)
{
    PutThreeClocks();
    const std::string third = *StoredRecord(2);
    ASSERT_TRUE(StartClocks());
    DeleteClock(client, &app, 0);
    Save();
    EXPECT_EQ(Get(PRF_APP_CLOCKDATA, "Count"), Number(2, 2));
    WTDPANELDATA paris = Record(1, "CET-1CEST", u"Paris");
    paris.flFlags |= WTDF_LINEBOTTOM;
    EXPECT_EQ(StoredRecord(0), Bytes(paris)) << "the new first clock gains the bottom line";
    EXPECT_EQ(StoredRecord(1), Bytes(Record(2, "JST-9", u"Tokyo")));
    EXPECT_EQ(StoredRecord(2), third) << "the record behind Count stays as it was";
    Restart();
    EXPECT_EQ(app.count, 2);
}

TEST_F(SettingsProfileTest, APanelThatGivesNoRecordKeepsItsOldOneAndTheOthersAreSaved)
{
    PutThreeClocks();
    const std::string old = *StoredRecord(1);
    ASSERT_TRUE(StartClocks());
    SilencePanel(1);
    WinSendMsg(Panel(2), WTDM_SETZONE, MPFROMP("KST-9"), MPVOID);
    Save();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to get clock data.");
    EXPECT_EQ(boxes[0].owner, client);
    EXPECT_EQ(StoredRecord(1), old);
    WTDPANELDATA seoul = Record(2, "KST-9", u"Tokyo");
    EXPECT_EQ(StoredRecord(2), Bytes(seoul)) << "the clock after it is still saved";
    EXPECT_TRUE(StoredLook(1)) << "the appearance is written before the record is asked for";
}

TEST_F(SettingsProfileTest, ASecondSaveOpensTheProfileAgainAndKeepsTheLastState)
{
    PutThreeClocks();
    ASSERT_TRUE(StartClocks());
    // The end of the desktop session reaches the client through the frame.
    WinSendMsg(frame, WM_SAVEAPPLICATION, MPVOID, MPVOID);
    EXPECT_EQ(Get(PRF_APP_CLOCKDATA, "Count"), Number(3, 2));
    app.perColumn = 2;
    DeleteClock(client, &app, 2);
    WinSendMsg(client, WM_CLOSE, MPVOID, MPVOID);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Get(PRF_APP_CLOCKDATA, "Count"), Number(2, 2));
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, "PerColumn"), Number(2, 2));
}

TEST_F(SettingsProfileTest, ASaveThatCannotBeKeptSaysSoAndTheFileKeepsItsContent)
{
    PutThreeClocks();
    ASSERT_TRUE(StartClocks());
    app.perColumn = 4;
    // Another program in the middle of its own save holds the file.
    HINI other = PrfOpenProfile(hab, path.c_str());
    ASSERT_TRUE(PrfWriteProfileData(other, "Other", "Key", "x", 1));
    WinSendMsg(client, WM_CLOSE, MPVOID, MPVOID);
    EXPECT_EQ(QuitCode(), EXIT_FAILURE) << "F3 tells its caller too, as a signal does";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The settings could not be saved in " + path +
                                 ".\n\nThe disk may be full or the file read-only.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].style, ULONG(MB_OK | MB_ERROR));
    EXPECT_EQ(boxes[0].owner, client);
    PrfCloseProfile(other);
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, "PerColumn"), std::nullopt);

    boxes.clear();
    WinSendMsg(client, WM_CLOSE, MPVOID, MPVOID);
    EXPECT_EQ(QuitCode(), EXIT_SUCCESS);
    EXPECT_TRUE(boxes.empty()) << "the next save opens the file again";
    EXPECT_EQ(Get(PRF_APP_PREFERENCES, "PerColumn"), Number(4, 2));
}

TEST_F(SettingsProfileTest, AFileThatCannotBeUsedIsNamedWithItsReasonAtStartAndAtTheSave)
{
    const std::string text = dir.File("text.ini"), foreign = dir.File("foreign.db"), missing = dir.File("no/p.ini"),
                      readOnly = dir.File("read-only.ini"), inReadOnly = dir.File("locked/new.ini");
    prftest::WriteBytes(text, "[Preferences]\nFlags=1\n");
    prftest::RunSql(foreign, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)");
    path = readOnly;
    PutThreeClocks();
    std::filesystem::create_directory(dir.File("locked"));
    const std::string interrupted = dir.File("interrupted.ini");
    path = interrupted;
    PutThreeClocks();
    prftest::InterruptSave(interrupted);
    const std::string busy = dir.File("busy.ini");
    path = busy;
    PutThreeClocks();
    const std::string defaults = "Horaveld starts with the default clocks, and changes cannot be saved.";
    const char* leftAsItWas = "it could not be used when Horaveld started, and it is left as it was";
    const char* notProfile = "it is not a Horaveld settings file";
    const char* cannotWrite = "it cannot be written";
    struct Row {
        const char* name;
        std::string file;
        bool withoutWriteAccess;
        bool held;  // by another program, until the save
        const char* reason;
        USHORT count;
        std::string then;
        const char* saveReason;
    } rows[] = {
        {"a text file", text, false, false, notProfile, 2, defaults, leftAsItWas},
        {"another program's database", foreign, false, false, notProfile, 2, defaults, leftAsItWas},
        {"a folder that does not exist", missing, false, false, "the folder does not exist", 2, defaults,
         leftAsItWas},
        {"a profile this user cannot write", readOnly, true, false, cannotWrite, 3,
         "Horaveld starts with the clocks saved in it, but changes cannot be saved.", cannotWrite},
        {"a new file in a folder this user cannot write", inReadOnly, true, false, cannotWrite, 2, defaults,
         leftAsItWas},
        {"an interrupted save this user cannot undo", interrupted, true, false,
         "a save was interrupted, and the file cannot be written to undo it", 2, defaults, leftAsItWas},
        {"a file another program keeps locked", busy, false, true, "it is in use by another program", 2, defaults,
         leftAsItWas},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ForgetClocks();
        SetSettingsProfileFile(r.file.c_str());
        const std::string before = prftest::ReadBytes(r.file);
        {
            std::optional<prftest::WithoutWriteAccess> locked;
            if (r.withoutWriteAccess)
                locked.emplace(std::initializer_list<std::string>{dir.File(""), readOnly, dir.File("locked"), interrupted,
                                                                  interrupted + "-journal"});
            std::optional<prftest::HeldLock> holder;
            if (r.held) {
                holder.emplace(r.file, 60000);
                ASSERT_TRUE(holder->WaitForSignal());
            }
            OpenSettingsProfile(&app);
            holder.reset();
            ReportSettingsProfileProblem(&app, HWND_DESKTOP);
            ASSERT_EQ(boxes.size(), 1u) << "said before the clocks are made";
            ASSERT_TRUE(CreateClocks(&app, client, frame, TRUE));
            app.columns = ColumnCount(app.count, app.perColumn);
            EXPECT_EQ(boxes.size(), 1u) << "one box only";
            EXPECT_EQ(boxes[0].text, "The settings file " + r.file + " cannot be used: " + r.reason + ".\n\n" + r.then);
            EXPECT_EQ(boxes[0].caption, "Horaveld");
            EXPECT_EQ(boxes[0].owner, HWND_DESKTOP);
            EXPECT_EQ(boxes[0].style, ULONG(MB_OK | MB_WARNING | MB_MOVEABLE));
            EXPECT_EQ(app.count, r.count);
            Save();
        }
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, "The settings could not be saved in " + r.file + ": " + r.saveReason + ".");
        EXPECT_EQ(prftest::ReadBytes(r.file), before) << "the file is left as it was";
        boxes.clear();
    }
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"text.ini", "foreign.db", "read-only.ini", "locked",
                                                   "interrupted.ini", "interrupted.ini-journal", "busy.ini"}));
}

// A run that started on the default clocks because its file could not be
// used never writes that file, also once the file can be used again: the
// folder mounted late, the other program's lock let go.
TEST_F(SettingsProfileTest, AFileThatComesBackAfterTheStartIsNotWrittenOver)
{
    const std::string mounted = dir.File("late/horaveld.ini"), busy = dir.File("busy.ini");
    path = busy;
    PutThreeClocks();
    struct Row {
        const char* name;
        std::string file;
        bool held;
    } rows[] = {
        {"a folder mounted after the start", mounted, false},
        {"a lock let go after the start", busy, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ForgetClocks();
        SetSettingsProfileFile(r.file.c_str());
        {
            std::optional<prftest::HeldLock> holder;
            if (r.held) {
                holder.emplace(r.file, 60000);
                ASSERT_TRUE(holder->WaitForSignal());
            }
            OpenSettingsProfile(&app);
            ReportSettingsProfileProblem(&app, HWND_DESKTOP);
            ASSERT_TRUE(CreateClocks(&app, client, frame, TRUE));
            app.columns = ColumnCount(app.count, app.perColumn);
        }
        ASSERT_EQ(app.count, 2u) << "the default clocks";
        if (!r.held) {
            std::filesystem::create_directory(dir.File("late"));
            path = r.file;
            PutThreeClocks();
        }
        const std::string before = prftest::ReadBytes(r.file);
        boxes.clear();
        SaveChangedSettings(client);
        EXPECT_TRUE(boxes.empty()) << "the start said that changes are not kept";
        WinSendMsg(client, WM_CLOSE, MPVOID, MPVOID);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "The settings could not be saved in " + r.file +
                                     ": it could not be used when Horaveld started, and it is left as it was.");
        EXPECT_EQ(QuitCode(), EXIT_FAILURE);
        testing::internal::CaptureStderr();
        WinSendMsg(client, HVM_SIGNALCLOSE, MPVOID, MPVOID);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("it is left as it was"), std::string::npos);
        EXPECT_EQ(QuitCode(), EXIT_FAILURE);
        EXPECT_TRUE(prftest::ReadBytes(r.file) == before) << "the saved clocks were written over";
        EXPECT_EQ(Get(PRF_APP_CLOCKDATA, "Count"), Number(3, 2));
    }
}

// A second window on one file would save over the first one's changes: the
// second start asks the first window to come to the front instead.
TEST_F(SettingsProfileTest, ASecondStartOnTheSameFileBringsTheFirstWindowToTheFront)
{
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.File("").c_str());
    ASSERT_TRUE(StartClocks());
    app.columns = ColumnCount(app.count, app.perColumn);
    WinSetWindowPos(frame, HWND_TOP, 120, 130, 310, 220, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE);
    Drain();
    ASSERT_TRUE(ClaimSettingsProfile(client));
    pid_t pid = ::fork();
    if (pid == 0) {
        testing::internal::CaptureStderr();
        ::_exit(ClaimSettingsProfile(client) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the second start is to end";
    SWP swp{};
    for (int i = 0; i < 50; ++i) {
        Drain();
        WinQueryWindowPos(frame, &swp);
        if (!(swp.fl & SWP_MINIMIZE)) break;
        ::usleep(10 * 1000);
    }
    EXPECT_FALSE(swp.fl & SWP_MINIMIZE) << "restored";
    EXPECT_TRUE(WinIsWindowVisible(frame));
    EXPECT_EQ(swp.cx, 310);
    WinReleaseInstance();
}

TEST_F(SettingsProfileTest, AMinimisedOrMaximisedWindowSavesItsNormalPlace)
{
    ASSERT_TRUE(StartClocks());
    for (ULONG state : {ULONG(SWP_MINIMIZE), ULONG(SWP_MAXIMIZE)}) {
        WinSetWindowPos(frame, HWND_TOP, 120, 130, 310, 220, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_RESTORE);
        Drain();
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, state);
        Drain();
        SWP swp;
        WinQueryWindowPos(frame, &swp);
        ASSERT_TRUE(swp.fl & state) << state;
        Save();
        EXPECT_EQ(Get(PRF_APP_POSITION, "Left"), Number(120, 4)) << state;
        EXPECT_EQ(Get(PRF_APP_POSITION, "Bottom"), Number(130, 4)) << state;
        EXPECT_EQ(Get(PRF_APP_POSITION, "Width"), Number(310, 4)) << state;
        EXPECT_EQ(Get(PRF_APP_POSITION, "Height"), Number(220, 4)) << state;
    }
}

// The profile a run chose belongs to that run: a later run in the same
// process that has opened none saves nothing, not into the earlier file.
TEST_F(SettingsProfileTest, ANewRunDoesNotSaveIntoTheProfileAnEarlierRunChose)
{
    ASSERT_TRUE(StartClocks());
    PrfCloseProfile(app.hini);
    std::remove(path.c_str());
    InitAppData(&app, hab, hmq);
    app.columns = 1;
    SaveSettings(client);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingsProfileTest, TerminationSavesAsCloseDoes)
{
    PutThreeClocks();
    ASSERT_TRUE(StartClocks());
    for (int signo : {SIGTERM, SIGINT}) {
        app.perColumn = USHORT(signo);
        ASSERT_TRUE(WinPostMsgOnSignal(signo, client, WM_CLOSE));
        ::raise(signo);
        EXPECT_TRUE(Drain()) << "WM_CLOSE came and ended the loop, signal " << signo;
        EXPECT_EQ(Get(PRF_APP_PREFERENCES, "PerColumn"), Number(signo, 2)) << signo;
    }
}

// At a signal or at the end of the session nobody may be there to answer a
// box: a failed save says so on stderr, and a signal then ends the program
// with exit code 1.
TEST_F(SettingsProfileTest, ASaveNobodyAskedForTellsItsFailureOnStderr)
{
    const std::string heldFile = "horaveld: The settings could not be saved in " + path +
                                 ". The disk may be full or the file read-only.\n";
    struct Row {
        const char* name;
        ULONG msg;
        bool fHoldFile, fSilentPanel;
        std::string err;
        std::optional<LONG> quit;
    } rows[] = {
        {"a signal, the save kept", HVM_SIGNALCLOSE, false, false, "", EXIT_SUCCESS},
        {"a signal, the file held by another program", HVM_SIGNALCLOSE, true, false, heldFile, EXIT_FAILURE},
        {"a signal, a clock that gives no record", HVM_SIGNALCLOSE, false, true,
         "horaveld: Failed to get clock data.\n", EXIT_FAILURE},
        {"the end of the session, the file held by another program", WM_SAVEAPPLICATION, true, false, heldFile,
         std::nullopt},
    };
    for (const Row& r : rows) {
        std::remove(path.c_str());
        Restart();
        if (r.fSilentPanel) SilencePanel(1);
        app.perColumn = 3;
        HINI other = NULLHANDLE;
        if (r.fHoldFile) {
            other = PrfOpenProfile(hab, path.c_str());
            ASSERT_TRUE(PrfWriteProfileData(other, "Other", "Key", "x", 1));
        }
        testing::internal::CaptureStderr();
        WinSendMsg(client, r.msg, MPVOID, MPVOID);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), r.err) << r.name;
        EXPECT_TRUE(boxes.empty()) << r.name;
        EXPECT_EQ(QuitCode(), r.quit) << r.name;
        if (other) PrfCloseProfile(other);
        EXPECT_EQ(Get(PRF_APP_PREFERENCES, "PerColumn") == Number(3, 2), !r.fHoldFile) << r.name;
    }
}

// A signal while the box of a failed save waits for a click ends the
// program at once: nobody may be there to press OK.
TEST_F(SettingsProfileTest, ASignalWhileAFailedSaveWaitsEndsTheProgram)
{
    ASSERT_TRUE(StartClocks());
    static HWND signalled;
    signalled = client;
    WinSetMessageBoxHook([](const MSGBOXINFO* p) -> ULONG {
        boxes.push_back({p->hwndOwner, p->pszText, p->pszCaption, p->flStyle});
        testing::internal::CaptureStderr();
        WinSendMsg(signalled, HVM_SIGNALCLOSE, MPVOID, MPVOID);
        return MBID_OK;
    });
    HINI other = PrfOpenProfile(hab, path.c_str());
    ASSERT_TRUE(PrfWriteProfileData(other, "Other", "Key", "x", 1));
    Save();
    std::string err = testing::internal::GetCapturedStderr();
    PrfCloseProfile(other);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_NE(err.find("horaveld: The settings could not be saved in " + path), std::string::npos) << err;
    EXPECT_EQ(QuitCode(), EXIT_FAILURE);
}

TEST_F(SettingsProfileTest, ASecondSignalBeforeTheLoopRunsEndsTheProgram)
{
    ASSERT_TRUE(WinPostMsgOnSignal(SIGTERM, client, WM_CLOSE));
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A program stuck outside its loop: the first signal waits for it,
        // the second ends it.
        ::raise(SIGTERM);
        ::raise(SIGTERM);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    // The child's first signal went into the pipe this process shares with
    // it; its WM_CLOSE is taken here, not by whatever runs next.
    EXPECT_TRUE(Drain());
}

TEST_F(SettingsProfileTest, SignalsThatCannotBeCaughtAreRefused)
{
    EXPECT_FALSE(WinPostMsgOnSignal(SIGKILL, client, WM_CLOSE));
    EXPECT_FALSE(WinPostMsgOnSignal(SIGSTOP, client, WM_CLOSE));
    EXPECT_FALSE(WinPostMsgOnSignal(0, client, WM_CLOSE));
}

TEST(SettingsProfileFile, TheNamedFileOrTheUsersOwn)
{
    prftest::ScratchDir dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.File("config").c_str());
    CHAR szPath[CCH_PROFILEPATH];
    SetSettingsProfileFile("/tmp/elsewhere.ini");
    ASSERT_TRUE(QuerySettingsProfileFile(FALSE, szPath, sizeof szPath));
    EXPECT_STREQ(szPath, "/tmp/elsewhere.ini");
    SetSettingsProfileFile(nullptr);
    ASSERT_TRUE(QuerySettingsProfileFile(FALSE, szPath, sizeof szPath));
    EXPECT_EQ(std::string(szPath), dir.File("config/horaveld/horaveld.ini"));
    EXPECT_FALSE(QuerySettingsProfileFile(FALSE, szPath, 5)) << "a path that does not fit is not cut";
}

// A horaveld.ini already beside the program is a portable copy and is kept
// using; none is ever made there, as the program's folder may be /usr/bin or
// a build tree.
TEST(SettingsProfileFile, AFileBesideTheProgramIsUsedOnlyWhenItIsThere)
{
    prftest::ScratchDir dir;
    const std::string program = dir.File("program/"), beside = program + "horaveld.ini",
                      config = dir.File("config"), home = dir.File("home"), user = config + "/horaveld/horaveld.ini",
                      homeUser = home + "/.config/horaveld/horaveld.ini";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(config + "/horaveld");
    std::filesystem::create_directories(home + "/.config/horaveld");
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", nullptr), homeEnv("HOME", nullptr);
    struct Row {
        const char* name;
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        bool besideExists, userExists, withoutWriteAccess;
        bool named;
        std::string read, write;
    } rows[] = {
        {"a writable file beside the program", config.c_str(), home.c_str(), true, false, false, true, "", beside},
        {"none beside: XDG_CONFIG_HOME", config.c_str(), home.c_str(), false, false, false, true, "", user},
        {"none beside: HOME without XDG_CONFIG_HOME", nullptr, home.c_str(), false, false, false, true, "", homeUser},
        {"none beside: a relative XDG_CONFIG_HOME is ignored", "config", home.c_str(), false, false, false, true, "",
         homeUser},
        {"none beside, none of the user's own", nullptr, nullptr, false, false, false, false, "", ""},
        {"read beside the program until the user's own exists", config.c_str(), home.c_str(), true, false, true, true,
         beside, user},
        {"the user's own once it exists", config.c_str(), home.c_str(), true, true, true, true, "", user},
        {"a folder this user cannot write, nothing beside", config.c_str(), home.c_str(), false, false, true, true, "",
         user},
        {"a file this user cannot write and no folder of the user's own", nullptr, nullptr, true, false, true, true,
         "", beside},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        xdgEnv.Set(r.xdg);
        homeEnv.Set(r.home);
        std::filesystem::remove(beside);
        std::filesystem::remove(user);
        std::filesystem::remove(homeUser);
        if (r.besideExists) prftest::WriteBytes(beside, "");
        if (r.userExists) prftest::WriteBytes(user, "");
        std::optional<prftest::WithoutWriteAccess> locked;
        if (r.withoutWriteAccess) locked.emplace(std::initializer_list<std::string>{dir.File(""), program, beside});
        CHAR szRead[CCH_PROFILEPATH], szWrite[CCH_PROFILEPATH];
        EXPECT_EQ(ChooseSettingsProfileFiles(program.c_str(), FALSE, szRead, szWrite, CCH_PROFILEPATH), BOOL(r.named));
        EXPECT_EQ(std::string(szRead), r.read);
        EXPECT_EQ(std::string(szWrite), r.write);
        EXPECT_EQ(std::filesystem::exists(beside), r.besideExists) << "nothing is made beside the program";
    }
    // A configuration folder that cannot be made is named all the same, so
    // that the start can tell why nothing will be saved.
    xdgEnv.Set("/proc/no-such-dir");
    std::filesystem::remove(beside);
    CHAR szRead[CCH_PROFILEPATH], szWrite[CCH_PROFILEPATH];
    ASSERT_TRUE(ChooseSettingsProfileFiles(program.c_str(), TRUE, szRead, szWrite, CCH_PROFILEPATH));
    EXPECT_STREQ(szWrite, "/proc/no-such-dir/horaveld/horaveld.ini");
}

TEST(SettingsProfileFile, TheUserConfigurationDirectory)
{
    prftest::ScratchDir dir;
    const std::string home = dir.File("home"), config = dir.File("config");
    struct Row {
        const char* name;
        const char* xdg;  // nullptr: unset
        const char* home;
        BOOL fCreate;
        std::string expected;  // "" when there is none
    } rows[] = {
        {"XDG_CONFIG_HOME", config.c_str(), home.c_str(), TRUE, config + "/horaveld/"},
        {"HOME without XDG_CONFIG_HOME", nullptr, home.c_str(), TRUE, home + "/.config/horaveld/"},
        {"a relative XDG_CONFIG_HOME is ignored", "relative", home.c_str(), FALSE, home + "/.config/horaveld/"},
        {"neither", nullptr, nullptr, FALSE, ""},
        {"cannot be created", "/proc/no-such-dir", nullptr, TRUE, ""},
    };
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", nullptr), homeEnv("HOME", nullptr);
    for (const Row& r : rows) {
        xdgEnv.Set(r.xdg);
        homeEnv.Set(r.home);
        CHAR sz[CCH_PROFILEPATH] = "";
        LONG cch = WinQueryConfigDir("horaveld", r.fCreate, sizeof sz, sz);
        EXPECT_EQ(std::string(cch > 0 ? sz : ""), r.expected) << r.name;
        EXPECT_EQ(cch, LONG(r.expected.size())) << r.name;
        if (r.fCreate && cch > 0) {
            EXPECT_TRUE(std::filesystem::is_directory(r.expected)) << r.name;
        }
    }
}

TEST(SettingsProfileFile, AFileCanBeKeptWhereItIsOrWhereItsDirectoryLetsIt)
{
    prftest::ScratchDir dir;
    prftest::WriteBytes(dir.File("there.ini"), "");
    struct Row {
        std::string path;
        BOOL expected;
    } rows[] = {
        {dir.File("there.ini"), TRUE},
        {dir.File("new.ini"), TRUE},
        {dir.File("missing/new.ini"), FALSE},
        {"", FALSE},
    };
    for (const Row& r : rows) EXPECT_EQ(WinCanKeepFile(r.path.c_str()), r.expected) << r.path;
}

}  // namespace
