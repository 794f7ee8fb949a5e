#include "app/CopyTimes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"

namespace {

using UniText = std::basic_string<UniChar>;

// The columns of one line before they are padded.
struct CopyFields {
    UniText desc, when, abbreviation, offset;
};

UniText FromAscii(const char* psz)
{
    UniText s;
    for (; *psz; ++psz) s.push_back(static_cast<UCHAR>(*psz));
    return s;
}

// A character that would end the line or move the cursor in the pasted text.
bool BreaksTheLine(UniChar c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

UniText OneLine(const UniChar* puni, size_t cchMax)
{
    UniText s;
    for (size_t i = 0; puni && puni[i] && i < cchMax; ++i) s.push_back(BreaksTheLine(puni[i]) ? u' ' : puni[i]);
    while (!s.empty() && s.back() == u' ') s.pop_back();
    return s;
}

// The columns a terminal or a fixed-pitch font gives the character: 2 for
// the wide forms of East Asian scripts, 0 for combining marks and the low
// half of a surrogate pair (its high half counts for the pair), else 1.
int CharColumns(UniChar c)
{
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xDC00 && c <= 0xDFFF) ||
        (c >= 0xFE00 && c <= 0xFE0F))
        return 0;
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6))
        return 2;
    return 1;
}

int TextColumns(const UniText& s)
{
    int n = 0;
    for (UniChar c : s) n += CharColumns(c);
    return n;
}

UniText PaddedTo(UniText s, int columns)
{
    s.append(static_cast<size_t>(std::max(0, columns - TextColumns(s))), u' ');
    return s;
}

// "+09:00", "-03:30", "+00:00"; seconds only where the offset has them, as
// in the local mean times of old dates.
UniText OffsetText(long gmtoffSeconds)
{
    const long magnitude = std::labs(gmtoffSeconds);
    const long h = magnitude / 3600, m = magnitude / 60 % 60, s = magnitude % 60;
    char sz[64];
    if (s)
        std::snprintf(sz, sizeof sz, "UTC%c%02ld:%02ld:%02ld", gmtoffSeconds < 0 ? '-' : '+', h, m, s);
    else
        std::snprintf(sz, sizeof sz, "UTC%c%02ld:%02ld", gmtoffSeconds < 0 ? '-' : '+', h, m);
    return FromAscii(sz);
}

// The name tz gives a zone without an abbreviation: "+09", "+0530", "-0330".
UniText NumericAbbreviation(long gmtoffSeconds)
{
    const long magnitude = std::labs(gmtoffSeconds);
    const long h = magnitude / 3600, m = magnitude / 60 % 60;
    char sz[64];
    if (m)
        std::snprintf(sz, sizeof sz, "%c%02ld%02ld", gmtoffSeconds < 0 ? '-' : '+', h, m);
    else
        std::snprintf(sz, sizeof sz, "%c%02ld", gmtoffSeconds < 0 ? '-' : '+', h);
    return FromAscii(sz);
}

// A conversion object of the Unicode services, released with it.
class Conversion {
public:
    explicit Conversion(const char16_t* name)
    {
        if (UniCreateUconvObject(name, &uconv_) != ULS_SUCCESS) uconv_ = nullptr;
    }
    ~Conversion()
    {
        if (uconv_) UniFreeUconvObject(uconv_);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // The text in the object's code page; false when it cannot be converted.
    bool FromUcs(const UniText& s, std::vector<char>* pOut) const
    {
        // No code page takes more than four bytes for a UTF-16 unit.
        pOut->assign(4 * s.size() + 1, '\0');
        return uconv_ && UniStrFromUcs(uconv_, pOut->data(), s.c_str(), static_cast<int>(pOut->size())) == ULS_SUCCESS;
    }

    UniText ToUcs(const char* psz) const
    {
        std::vector<UniChar> uni(std::char_traits<char>::length(psz) + 1, 0);
        if (!uconv_ || UniStrToUcs(uconv_, uni.data(), psz, static_cast<int>(uni.size())) != ULS_SUCCESS) return {};
        return uni.data();
    }

private:
    UconvObject uconv_ = nullptr;
};

const char16_t kDisplayCodePage[] = u"@map=display,path=no,subuni=\\x003F";

// A zone rule names its zones in the process code page.
UniText AbbreviationText(const struct tm& local)
{
    UniText s;
    if (local.tm_zone && local.tm_zone[0]) s = OneLine(Conversion(kDisplayCodePage).ToUcs(local.tm_zone).c_str(), 63);
    return s.empty() ? NumericAbbreviation(local.tm_gmtoff) : s;
}

// The universal locale's weekday, ISO date and 24-hour time.
UniText WhenText(LocaleObject univ, const struct tm& local)
{
    UniChar uni[64] = {0};
    if (univ) UniStrftime(univ, uni, std::size(uni), u"%a %Y-%m-%d %H:%M", &local);
    return uni;
}

CopyFields FieldsOf(LocaleObject univ, const COPYCLOCK& clock)
{
    return {OneLine(clock.puniDesc, 127), WhenText(univ, clock.local), AbbreviationText(clock.local),
            OffsetText(clock.local.tm_gmtoff)};
}

int WidestColumn(const std::vector<CopyFields>& lines, UniText CopyFields::*field)
{
    int widest = 0;
    for (const CopyFields& f : lines) widest = std::max(widest, TextColumns(f.*field));
    return widest;
}

// Sets both texts in one opening, so that a paste never meets half of it.
BOOL PutOnClipboard(HAB hab, const UniText& text)
{
    std::vector<char> utf8, display;
    if (!Conversion(u"IBM-1208").FromUcs(text, &utf8)) return FALSE;
    const bool fDisplay = Conversion(kDisplayCodePage).FromUcs(text, &display);
    if (!WinOpenClipbrd(hab)) return FALSE;
    WinEmptyClipbrd(hab);
    BOOL fSet = WinSetClipbrdData(hab, utf8.data(), CF_TEXTUTF8, CFI_POINTER);
    if (fDisplay) fSet = WinSetClipbrdData(hab, display.data(), CF_TEXT, CFI_POINTER) && fSet;
    return WinCloseClipbrd(hab) && fSet;
}

// The panels in the order a reader meets them in the window: the columns
// from left to right, each from the top down (the layout fills them from
// the bottom up).
std::vector<HWND> PanelsAsRead(const AppData* pApp)
{
    struct Placed {
        HWND hwnd;
        LONG x, yTop;
    };
    std::vector<Placed> placed;
    for (USHORT i = 0; i < pApp->count; ++i) {
        SWP swp;
        if (pApp->panels[i] && WinQueryWindowPos(pApp->panels[i], &swp))
            placed.push_back({pApp->panels[i], swp.x, swp.y + swp.cy});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.x != b.x ? a.x < b.x : a.yTop > b.yTop;
    });
    std::vector<HWND> panels;
    for (const Placed& p : placed) panels.push_back(p.hwnd);
    return panels;
}

}  // namespace

UniText FormatCopyText(const COPYCLOCK* pClocks, size_t cClocks)
{
    LocaleObject univ = nullptr;
    if (UniCreateLocaleObject(UNI_MBS_STRING_POINTER, "univ", &univ) != ULS_SUCCESS) univ = nullptr;
    std::vector<CopyFields> lines;
    for (size_t i = 0; i < cClocks; ++i) lines.push_back(FieldsOf(univ, pClocks[i]));
    if (univ) UniFreeLocaleObject(univ);

    const int descColumns = WidestColumn(lines, &CopyFields::desc);
    const int abbreviationColumns = WidestColumn(lines, &CopyFields::abbreviation);
    UniText text;
    for (const CopyFields& f : lines) {
        if (descColumns) text += PaddedTo(f.desc, descColumns) + FromAscii("  ");
        text += f.when + FromAscii("  ") + PaddedTo(f.abbreviation, abbreviationColumns) + FromAscii(" (") + f.offset +
                FromAscii(")\n");
    }
    return text;
}

BOOL CopyTimes(const AppData* pApp)
{
    std::vector<COPYCLOCK> clocks;
    for (HWND hwndPanel : PanelsAsRead(pApp)) {
        PANELMOMENT moment;
        if (QueryPanelMoment(hwndPanel, &moment)) clocks.push_back({moment.puniDesc, moment.local});
    }
    return PutOnClipboard(pApp->hab, FormatCopyText(clocks.data(), clocks.size()));
}
