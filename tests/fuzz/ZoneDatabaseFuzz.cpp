// The country and zone items of the time zone database. The input is a list
// of items, one a line: "application<TAB>key<TAB>value", the value stored as
// a text with its NUL, or without it when the line begins with "!". They are
// written as ZONEINFO.EN in the current directory, which the zone dialog's
// reader then opens, lists the countries of and, for each country, its
// zones; every zone entry is read as the dialog reads a chosen one: its rule
// and its coordinates.
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "dialogs/Coordinates.h"
#include "dialogs/ZoneDatabase.h"
#include "record/ZoneRule.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct FuzzItem {
    std::string app, key, value;
    bool withNul;
};

FuzzItem ItemOfLine(std::string line)
{
    FuzzItem item{"", "", "", true};
    if (!line.empty() && line[0] == '!') {
        item.withNul = false;
        line.erase(0, 1);
    }
    const size_t tab1 = line.find('\t');
    item.app = line.substr(0, tab1);
    if (tab1 == std::string::npos) return item;
    const size_t tab2 = line.find('\t', tab1 + 1);
    item.key = line.substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
    if (tab2 != std::string::npos) item.value = line.substr(tab2 + 1);
    return item;
}

// Names cut at a NUL reach the profile as C strings do.
void WriteItems(const uint8_t* data, size_t size, const std::string& path)
{
    HINI hini = PrfOpenProfile(TheFuzzSession().hab, path.c_str());
    FUZZ_CHECK(hini);
    for (const std::string& line : FuzzSplit(data, size, '\n')) {
        const FuzzItem item = ItemOfLine(line);
        if (item.app.empty() || item.key.empty()) continue;
        if (item.withNul)
            PrfWriteProfileString(hini, item.app.c_str(), item.key.c_str(), item.value.c_str());
        else
            PrfWriteProfileData(hini, item.app.c_str(), item.key.c_str(), item.value.data(),
                                static_cast<ULONG>(item.value.size()));
    }
    FUZZ_CHECK(PrfCloseProfile(hini));
}

struct Lists {
    HWND hwndCountries, hwndZones;
    UconvObject uconvUtf8, uconvDisplay;
};

const Lists& TheLists()
{
    static const Lists lists = [] {
        Lists l{};
        HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 400, 300, NULLHANDLE, HWND_TOP, 1,
                                     nullptr, nullptr);
        FUZZ_CHECK(frame);
        KeepFuzzWindow(frame);
        l.hwndCountries = WinCreateWindow(frame, WC_COMBOBOX, "", CBS_DROPDOWNLIST, 0, 0, 200, 200, frame, HWND_TOP,
                                          701, nullptr, nullptr);
        l.hwndZones = WinCreateWindow(frame, WC_COMBOBOX, "", CBS_DROPDOWNLIST, 200, 0, 200, 200, frame, HWND_TOP,
                                      702, nullptr, nullptr);
        FUZZ_CHECK(l.hwndCountries && l.hwndZones);
        FUZZ_CHECK(UniCreateUconvObject(u"IBM-1208@map=display,path=no", &l.uconvUtf8) == ULS_SUCCESS);
        FUZZ_CHECK(UniCreateUconvObject(u"@map=display,path=no,subuni=\\x003F", &l.uconvDisplay) == ULS_SUCCESS);
        return l;
    }();
    return lists;
}

LONG ItemCount(HWND hwndList)
{
    return LONGFROMMR(WinSendMsg(hwndList, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
}

// What the dialog does with a chosen zone: the rule before the tab, the
// coordinates after it.
void ReadZoneEntry(PCSZ pszItem)
{
    FUZZ_CHECK(std::strlen(pszItem) < CCH_ZONEITEM);
    CHAR szRule[CCH_ZONEITEM];
    WTDCOORDS coords;
    ReadZoneItem(pszItem, szRule, &coords);
    CHAR szShown[CCH_COORDTEXT];
    FormatCoordinates(&coords, szShown);
    ZoneRule rule;
    ParseZoneRule(szRule, &rule);
    struct tm local;
    ZoneLocalTime(rule, 1719835200, &local);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzSession& session = TheFuzzSession();
    const Lists& lists = TheLists();
    static const bool inScratch = ::chdir(FuzzScratchDir().c_str()) == 0;
    FUZZ_CHECK(inScratch);
    const std::string path = FuzzScratchFile("ZONEINFO.EN");
    FuzzRemoveProfile(path);
    WriteItems(data, size, path);

    CHAR szFile[CCH_ZONEDBFILE];
    HINI hini = OpenZoneDatabase(session.hab, szFile, sizeof szFile);
    FUZZ_CHECK(hini);
    if (ListCountries(hini, lists.hwndCountries, lists.uconvUtf8, lists.uconvDisplay)) {
        const LONG cCountries = ItemCount(lists.hwndCountries);
        for (LONG i = 0; i < cCountries; ++i) {
            PCSZ pszCountry = QueryZoneListHandle(lists.hwndCountries, i);
            FUZZ_CHECK(pszCountry && std::strlen(pszCountry) == 2);
            ListZones(hini, pszCountry, lists.hwndZones, lists.uconvUtf8, lists.uconvDisplay);
            const LONG cZones = ItemCount(lists.hwndZones);
            for (LONG j = 0; j < cZones; ++j) {
                PCSZ pszItem = QueryZoneListHandle(lists.hwndZones, j);
                FUZZ_CHECK(pszItem);
                ReadZoneEntry(pszItem);
            }
            EmptyZoneList(lists.hwndZones);
        }
    }
    EmptyZoneList(lists.hwndCountries);
    PrfCloseProfile(hini);
    DrainFuzzQueue();
    return 0;
}
