// The place search over libgeonames: its cities, indexed once by the folded
// forms of their names in the user's language and in English, so a keystroke's
// search is a binary search and a short walk instead of a pass over every city.
#include "platform/geo/pmgeo.h"

#include <geonames.h>
#include <glib.h>
#include <libintl.h>
#include <locale.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// One name of a city as the search compares it.
struct NameKey {
    std::string key;  // FoldName of the name
    gint index;       // the city's geonames index
    guint population;
};

// Runs the calling thread, and only it, in the "C" locale while it lives, so
// gettext gives the untranslated (English) names without touching other threads.
class ScopedCLocale {
public:
    ScopedCLocale() : c_(newlocale(LC_ALL_MASK, "C", locale_t(0)))
    {
        if (c_) previous_ = uselocale(c_);
    }
    ~ScopedCLocale()
    {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t c_;
    locale_t previous_ = locale_t(0);
};

// Appends one letter or digit, lower case, in Latin letters where GLib can
// transliterate it ("ø" "o", "ß" "ss") and as it stands where it cannot ("東").
void AppendFoldedChar(gunichar c, std::string& out)
{
    c = g_unichar_tolower(c);
    if (c < 0x80) {
        out += char(c);
        return;
    }
    char utf8[8] = {};
    g_unichar_to_utf8(c, utf8);
    g_autofree gchar* ascii = g_str_to_ascii(utf8, "C");
    if (ascii && *ascii && !std::strchr(ascii, '?')) {
        for (const gchar* p = ascii; *p; ++p) out += g_ascii_tolower(*p);
    } else {
        out += utf8;
    }
}

// The marks that join the parts of one word: "Xi'an", "N’Djamena", "Hawaiʻi".
bool IsApostrophe(gunichar c)
{
    return c == '\'' || c == 0x2018 || c == 0x2019 || c == 0x02BB || c == 0x02BC;
}

// The form in which names and typed texts are compared: lower case, accents
// and apostrophes dropped (so "xian" finds Xi'an, as it is also written),
// letters transliterated as above, and every run of anything else (blanks,
// hyphens, dots) one blank; no blank at either end. "" for text that is not
// UTF-8.
std::string FoldName(const char* text)
{
    std::string out;
    if (!text || !g_utf8_validate(text, -1, nullptr)) return out;
    g_autofree gchar* decomposed = g_utf8_normalize(text, -1, G_NORMALIZE_ALL);
    if (!decomposed) return out;
    for (const gchar* p = decomposed; *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (g_unichar_ismark(c) || IsApostrophe(c)) continue;
        if (g_unichar_isalnum(c))
            AppendFoldedChar(c, out);
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The search index, built once on first use or on the worker GeoPreparePlaces starts.
class PlaceIndex {
public:
    ~PlaceIndex()
    {
        if (worker_.joinable()) worker_.join();
    }

    const std::vector<NameKey>& Keys()
    {
        std::call_once(loaded_, [this] { Load(); });
        return keys_;
    }

    void PrepareOnWorker()
    {
        std::call_once(workerStarted_, [this] {
            try {
                worker_ = std::thread([this] {
                    try {
                        Keys();
                    } catch (const std::bad_alloc&) {
                        // The next search tries again.
                    }
                });
            } catch (const std::system_error&) {
                // No thread to be had: the first search loads instead.
            }
        });
    }

private:
    void Load()
    {
        // gettext would hand the names over in the locale's code set otherwise.
        bind_textdomain_codeset("geonames", "UTF-8");
        const gint count = geonames_get_n_cities();
        keys_.reserve(size_t(count) * 2);
        AddNames(count);
        {
            ScopedCLocale english;
            AddNames(count);
        }
        std::sort(keys_.begin(), keys_.end(), [](const NameKey& a, const NameKey& b) {
            return a.key != b.key ? a.key < b.key : a.index < b.index;
        });
        // A name that reads the same in both languages is kept once.
        keys_.erase(std::unique(keys_.begin(), keys_.end(),
                                [](const NameKey& a, const NameKey& b) { return a.index == b.index && a.key == b.key; }),
                    keys_.end());
        keys_.shrink_to_fit();
    }

    // Every city's name in the calling thread's language.
    void AddNames(gint count)
    {
        for (gint i = 0; i < count; ++i) {
            g_autoptr(GeonamesCity) city = geonames_get_city(i);
            if (!city) continue;
            std::string key = FoldName(geonames_city_get_name(city));
            if (!key.empty()) keys_.push_back({std::move(key), i, geonames_city_get_population(city)});
        }
    }

    std::once_flag loaded_;
    std::once_flag workerStarted_;
    std::thread worker_;
    std::vector<NameKey> keys_;  // by key, then index
};

PlaceIndex& Places()
{
    static PlaceIndex index;
    return index;
}

// A city found by the text, and how well it fits.
struct Candidate {
    gint index;
    bool exact;  // a name of the city equals the text
    guint population;
};

// True when the trimmed text has fewer than two characters or holds a digit:
// a zone rule being typed ("JST-9", "EST5EDT") is no place.
bool IsNoPlaceText(const char* text)
{
    if (!g_utf8_validate(text, -1, nullptr)) return true;
    g_autofree gchar* trimmed = g_strstrip(g_strdup(text));
    if (g_utf8_strlen(trimmed, -1) < 2) return true;
    for (const gchar* p = trimmed; *p; p = g_utf8_next_char(p))
        if (g_unichar_isdigit(g_utf8_get_char(p))) return true;
    return false;
}

// Every city with a name beginning with key, each once, best first.
std::vector<Candidate> FindCandidates(const std::vector<NameKey>& keys, const std::string& key)
{
    std::vector<Candidate> found;
    auto it = std::lower_bound(keys.begin(), keys.end(), key,
                               [](const NameKey& k, const std::string& text) { return k.key < text; });
    for (; it != keys.end() && std::string_view(it->key).starts_with(key); ++it)
        found.push_back({it->index, it->key == key, it->population});
    // Each city once, keeping its exact name where it has one.
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.index != b.index ? a.index < b.index : a.exact > b.exact;
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Candidate& a, const Candidate& b) { return a.index == b.index; }),
                found.end());
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.exact != b.exact) return a.exact;
        if (a.population != b.population) return a.population > b.population;
        return a.index < b.index;
    });
    return found;
}

// Copies a UTF-8 text into a field of cb bytes, cut before a character that does not fit.
void CopyUtf8(char* field, size_t cb, const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    if (n >= cb) {
        n = cb - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    if (n) std::memcpy(field, text, n);
    field[n] = '\0';
}

void FillPlace(gint index, GEOPLACE* place)
{
    std::memset(place, 0, sizeof *place);
    g_autoptr(GeonamesCity) city = geonames_get_city(index);
    if (!city) return;
    CopyUtf8(place->szName, sizeof place->szName, geonames_city_get_name(city));
    CopyUtf8(place->szState, sizeof place->szState, geonames_city_get_state(city));
    CopyUtf8(place->szCountry, sizeof place->szCountry, geonames_city_get_country(city));
    CopyUtf8(place->szCountryCode, sizeof place->szCountryCode, geonames_city_get_country_code(city));
    CopyUtf8(place->szZone, sizeof place->szZone, geonames_city_get_timezone(city));
    place->dLatitude = geonames_city_get_latitude(city);
    place->dLongitude = geonames_city_get_longitude(city);
    place->ulPopulation = geonames_city_get_population(city);
}

}  // namespace

ULONG GeoFindPlaces(PCSZ pszText, PGEOPLACE aPlaces, ULONG cMax)
{
    if (!pszText || !aPlaces || cMax == 0 || IsNoPlaceText(pszText)) return 0;
    // The callers are window procedures, which no exception may cross.
    try {
        const std::string key = FoldName(pszText);
        if (key.empty()) return 0;
        const std::vector<Candidate> found = FindCandidates(Places().Keys(), key);
        const ULONG count = ULONG(std::min<size_t>(found.size(), cMax));
        for (ULONG i = 0; i < count; ++i) FillPlace(found[i].index, &aPlaces[i]);
        return count;
    } catch (const std::bad_alloc&) {
        return 0;  // a load that failed is tried again by the next search
    }
}

VOID GeoPreparePlaces(VOID)
{
    Places().PrepareOnWorker();
}
