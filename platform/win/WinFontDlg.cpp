// WinFontDlg: the standard font dialog, modal. The face list comes from
// GpiQueryFonts, each face once and sorted; the style list offers what the
// chosen face really has (Normal, Italic, Bold, Bold Italic), and a chosen
// style becomes part of the face name, so "DejaVu Sans Bold" is what the
// program gets and what PP_FONTNAMESIZE and GpiCreateLogFont understand.
// A custom template supplies the controls; only those with the dialog's
// ids take part, and none is shown that the template hides.
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gpi/FontName.h"
#include "platform/win/WinInternal.h"
#include "platform/win/WinText.h"

namespace pmwin {

namespace {

// --- the layer's own layout, used without FNTS_CUSTOM ------------------------------------

constexpr ULONG LABEL = SS_TEXT | DT_LEFT | DT_BOTTOM | WS_VISIBLE;
constexpr ULONG LIST = CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP | WS_VISIBLE;

const RESDLGITEM standardItems[] = {
    {WC_STATIC, NC_("font", "~Name:"), 65535, 4, 113, 120, 8, LABEL | DT_MNEMONIC, nullptr},
    {WC_COMBOBOX, "", DID_NAME, 4, 20, 120, 92, LIST, nullptr},
    {WC_STATIC, NC_("font", "St~yle:"), 65535, 128, 113, 68, 8, LABEL | DT_MNEMONIC, nullptr},
    {WC_COMBOBOX, "", DID_STYLE, 128, 40, 68, 72, LIST, nullptr},
    {WC_STATIC, NC_("font", "~Size:"), 65535, 4, 89, 50, 8, LABEL | DT_MNEMONIC, nullptr},
    {WC_COMBOBOX, "", DID_SIZE, 4, 20, 50, 68, LIST, nullptr},
    {WC_STATIC, NC_("font", "Sample"), 65535, 4, 22, 192, 50, SS_GROUPBOX | WS_VISIBLE, nullptr},
    {WC_STATIC, N_("abcdABCD"), DID_SAMPLE, 8, 26, 184, 36, SS_TEXT | DT_CENTER | DT_VCENTER | WS_VISIBLE, nullptr},
    {WC_BUTTON, N_("~OK"), DID_OK, 4, 4, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | WS_VISIBLE, nullptr},
    {WC_BUTTON, N_("Cancel"), DID_CANCEL, 48, 4, 40, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, nullptr},
};

const RESDIALOG standardDialog = {
    0, N_("Font"), 0, 0, 200, 124, WS_VISIBLE | WS_CLIPSIBLINGS | FS_DLGBORDER,
    FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON, "9.WarpSans", 850, standardItems,
    sizeof standardItems / sizeof standardItems[0]};

// The point sizes the layer's layout offers for an outline face.
constexpr int outlineSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48, 72};

constexpr double defaultPoints = 10;

// --- styles ----------------------------------------------------------------------------

struct Style {
    bool bold;
    bool italic;
};

constexpr Style allStyles[] = {{false, false}, {false, true}, {true, false}, {true, true}};

const char* styleName(Style s)
{
    if (s.bold) return s.italic ? N_("Bold Italic") : N_("Bold");
    return s.italic ? N_("Italic") : N_("Normal");
}

// What a face name adds for a style: "", " Italic", " Bold", " Bold Italic".
std::string styleSuffix(Style s)
{
    return s.bold || s.italic ? std::string(" ") + styleName(s) : std::string();
}

// Takes the emphasis words that styleSuffix adds off the end of a face name.
Style takeStyle(std::string& face)
{
    Style s{false, false};
    auto takeWord = [&face](const char* word) {
        const std::string suffix = std::string(" ") + word;
        if (face.size() <= suffix.size() || face.compare(face.size() - suffix.size(), suffix.size(), suffix))
            return false;
        face.resize(face.size() - suffix.size());
        return true;
    };
    s.italic = takeWord("Italic");
    s.bold = takeWord("Bold");
    return s;
}

// The styles the installed family behind a face has; at least Normal.
std::vector<Style> stylesOfFace(const std::string& face)
{
    const QString family = QFontInfo(fontFromNameSize(face.c_str())).family();
    const QStringList qtStyles = QFontDatabase::styles(family);
    std::vector<Style> found;
    for (const Style& s : allStyles) {
        // An oblique style serves as the face's italic.
        const bool has = std::any_of(qtStyles.begin(), qtStyles.end(), [&](const QString& qs) {
            const QFont font = QFontDatabase::font(family, qs, 10);
            return (font.weight() >= QFont::DemiBold) == s.bold && (font.style() != QFont::StyleNormal) == s.italic;
        });
        if (has) found.push_back(s);
    }
    if (found.empty()) found.push_back({false, false});
    return found;
}

// --- the fonts of a presentation space ----------------------------------------------------

// The block's screen space, or one of the dialog's own for as long as needed.
class FontSpace {
public:
    FontSpace(HWND hwndDlg, HPS hpsScreen) : hps_(hpsScreen)
    {
        if (!hps_) {
            hps_ = WinGetPS(hwndDlg);
            owned_ = hps_ != NULLHANDLE;
        }
    }
    ~FontSpace()
    {
        if (owned_) WinReleasePS(hps_);
    }
    FontSpace(const FontSpace&) = delete;
    FontSpace& operator=(const FontSpace&) = delete;
    HPS hps() const { return hps_; }

private:
    HPS hps_;
    bool owned_ = false;
};

// Every public font of a face (all faces for nullptr).
std::vector<FONTMETRICS> queryFonts(HPS hps, PCSZ pszFace)
{
    LONG count = 0;
    const LONG total = GpiQueryFonts(hps, QF_PUBLIC, pszFace, &count, sizeof(FONTMETRICS), nullptr);
    if (total <= 0) return {};
    std::vector<FONTMETRICS> fonts(static_cast<size_t>(total));
    count = total;
    if (GpiQueryFonts(hps, QF_PUBLIC, pszFace, &count, sizeof(FONTMETRICS), fonts.data()) == GPI_ALTERROR) return {};
    fonts.resize(size_t(std::max<LONG>(count, 0)));
    return fonts;
}

bool passesFilters(const FONTMETRICS& fm, ULONG fl)
{
    const bool outline = fm.fsDefn & FM_DEFN_OUTLINE;
    const bool fixed = fm.fsType & FM_TYPE_FIXED;
    if ((fl & FNTS_BITMAPONLY) && outline) return false;
    if ((fl & FNTS_VECTORONLY) && !outline) return false;
    if ((fl & FNTS_FIXEDWIDTHONLY) && !fixed) return false;
    if ((fl & FNTS_PROPORTIONALONLY) && fixed) return false;
    return true;
}

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    const int c = QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// The faces to list: each once, sorted, and the starting face too when the
// space knows it under that name (the OS/2 names such as "WarpSans").
std::vector<std::string> facesToList(HPS hps, ULONG fl, const std::string& startFace)
{
    std::vector<std::string> faces;
    for (const FONTMETRICS& fm : queryFonts(hps, nullptr))
        if (passesFilters(fm, fl)) faces.emplace_back(fm.szFacename, strnlen(fm.szFacename, FACESIZE));
    if (!startFace.empty()) {
        const std::vector<FONTMETRICS> start = queryFonts(hps, startFace.c_str());
        if (!start.empty() && passesFilters(start.front(), fl)) faces.push_back(startFace);
    }
    std::sort(faces.begin(), faces.end(), lessIgnoringCase);
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

// --- the dialog ------------------------------------------------------------------------

struct FontDialogState {
    PFONTDLG block = nullptr;
    std::vector<std::string> faces;  // as listed in DID_NAME
    std::vector<Style> styles;       // as listed in DID_STYLE
    std::vector<double> sizes;       // as listed in DID_SIZE, when it is shown
    Style wanted{false, false};      // the style to keep when the face changes
    double points = defaultPoints;
    bool filling = false;            // the dialog itself fills the lists
};

std::unordered_map<HWND, std::unique_ptr<FontDialogState>>& fontDialogs()
{
    static std::unordered_map<HWND, std::unique_ptr<FontDialogState>> table;
    return table;
}

FontDialogState* stateOf(HWND hwndDlg)
{
    auto it = fontDialogs().find(hwndDlg);
    return it == fontDialogs().end() ? nullptr : it->second.get();
}

// A control of the dialog that takes part: there and not hidden by the template.
HWND shownControl(HWND hwndDlg, ULONG id)
{
    const HWND hwnd = WinWindowFromID(hwndDlg, id);
    return hwnd && (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_VISIBLE) ? hwnd : NULLHANDLE;
}

SHORT selectedIndex(HWND hwndDlg, ULONG id)
{
    return SHORT(SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, id, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
}

void fillList(HWND hwndDlg, ULONG id, const std::vector<std::string>& texts, size_t selected)
{
    WinSendDlgItemMsg(hwndDlg, id, LM_DELETEALL, MPVOID, MPVOID);
    for (const std::string& text : texts)
        WinSendDlgItemMsg(hwndDlg, id, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(text.c_str()));
    if (selected < texts.size())
        WinSendDlgItemMsg(hwndDlg, id, LM_SELECTITEM, MPFROMSHORT(SHORT(selected)), MPFROMSHORT(TRUE));
}

std::string chosenFamily(HWND hwndDlg, const FontDialogState& st)
{
    const SHORT i = selectedIndex(hwndDlg, DID_NAME);
    return i >= 0 && size_t(i) < st.faces.size() ? st.faces[size_t(i)] : std::string();
}

Style chosenStyle(HWND hwndDlg, const FontDialogState& st)
{
    const SHORT i = selectedIndex(hwndDlg, DID_STYLE);
    return i >= 0 && size_t(i) < st.styles.size() ? st.styles[size_t(i)] : Style{false, false};
}

std::string chosenFace(HWND hwndDlg, const FontDialogState& st)
{
    const std::string family = chosenFamily(hwndDlg, st);
    return family.empty() ? family : family + styleSuffix(chosenStyle(hwndDlg, st));
}

std::string formatPoints(double points)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", points);
    return text;
}

void showSample(HWND hwndDlg, const FontDialogState& st)
{
    const std::string face = chosenFace(hwndDlg, st);
    const HWND sample = WinWindowFromID(hwndDlg, DID_SAMPLE);
    if (!sample || face.empty()) return;
    // PP_FONTNAMESIZE takes whole points: the first "." ends the size.
    std::string nameSize = std::to_string(std::max(1L, std::lround(st.points))) + "." + face;
    WinSetPresParam(sample, PP_FONTNAMESIZE, ULONG(nameSize.size() + 1), nameSize.data());
}

// The styles of the chosen face, keeping the wanted one where it has it. A
// style whose face name would not fit in FATTRS is not offered: cut short,
// the name would name no font.
void fillStyles(HWND hwndDlg, FontDialogState& st)
{
    const std::string family = chosenFamily(hwndDlg, st);
    st.styles = stylesOfFace(family);
    std::erase_if(st.styles, [&family](Style s) { return !faceNameFits(family + styleSuffix(s)); });
    std::vector<std::string> names;
    size_t selected = 0;
    for (size_t i = 0; i < st.styles.size(); ++i) {
        names.emplace_back(translatedText(styleName(st.styles[i])));
        if (st.styles[i].bold == st.wanted.bold && st.styles[i].italic == st.wanted.italic) selected = i;
    }
    fillList(hwndDlg, DID_STYLE, names, selected);
}

// The sizes of the chosen face: a bitmap face's own (the nearest taken when
// it lacks the one asked for), else the usual list with the one asked for;
// only when the dialog shows the size list.
void fillSizes(HWND hwndDlg, FontDialogState& st, HPS hps)
{
    if (!shownControl(hwndDlg, DID_SIZE)) return;
    st.sizes.clear();
    const std::string family = chosenFamily(hwndDlg, st);
    for (const FONTMETRICS& fm : queryFonts(hps, family.c_str()))
        if (!(fm.fsDefn & FM_DEFN_OUTLINE)) st.sizes.push_back(fm.sNominalPointSize / 10.0);
    const bool listed = std::find(st.sizes.begin(), st.sizes.end(), st.points) != st.sizes.end();
    if (st.sizes.empty()) {
        st.sizes.assign(std::begin(outlineSizes), std::end(outlineSizes));
        if (std::find(st.sizes.begin(), st.sizes.end(), st.points) == st.sizes.end()) st.sizes.push_back(st.points);
    } else if (!listed) {
        st.points = *std::min_element(st.sizes.begin(), st.sizes.end(), [&st](double a, double b) {
            return std::abs(a - st.points) < std::abs(b - st.points);
        });
    }
    std::sort(st.sizes.begin(), st.sizes.end());
    std::vector<std::string> texts;
    size_t selected = 0;
    for (size_t i = 0; i < st.sizes.size(); ++i) {
        texts.push_back(formatPoints(st.sizes[i]));
        if (st.sizes[i] == st.points) selected = i;
    }
    fillList(hwndDlg, DID_SIZE, texts, selected);
}

void refillForFace(HWND hwndDlg, FontDialogState& st)
{
    const FontSpace space(hwndDlg, st.block->hpsScreen);
    st.filling = true;
    fillStyles(hwndDlg, st);
    fillSizes(hwndDlg, st, space.hps());
    st.filling = false;
    showSample(hwndDlg, st);
}

// The face the block starts from, as named there.
std::string startFaceOf(const FONTDLG& fd)
{
    if (fd.fl & FNTS_INITFROMFATTRS)
        return std::string(fd.fAttrs.szFacename, strnlen(fd.fAttrs.szFacename, FACESIZE));
    if (!fd.pszFamilyname) return {};
    const size_t room = fd.usFamilyBufLen ? fd.usFamilyBufLen : FACESIZE;
    return std::string(fd.pszFamilyname, strnlen(fd.pszFamilyname, room));
}

// Where the starting face stands in the list: exactly, else ignoring case;
// the first face when it is not there.
size_t startIndex(const std::vector<std::string>& faces, const std::string& face)
{
    auto exact = std::find(faces.begin(), faces.end(), face);
    if (exact != faces.end()) return size_t(exact - faces.begin());
    const QString qface = QString::fromStdString(face);
    for (size_t i = 0; i < faces.size(); ++i)
        if (QString::fromStdString(faces[i]).compare(qface, Qt::CaseInsensitive) == 0) return i;
    return 0;
}

void placeDialog(HWND hwndDlg, const FONTDLG& fd)
{
    SWP swp{};
    if (!WinQueryWindowPos(hwndDlg, &swp)) return;
    LONG x = fd.x, y = fd.y;
    if (fd.fl & FNTS_CENTER) {
        const HWND parent = WinQueryWindow(hwndDlg, QW_PARENT);
        RECTL area{0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
        if (parent && parent != HWND_DESKTOP) WinQueryWindowRect(parent, &area);
        x = (area.xRight - area.xLeft - swp.cx) / 2;
        y = (area.yTop - area.yBottom - swp.cy) / 2;
    }
    WinSetWindowPos(hwndDlg, HWND_TOP, x, y, 0, 0, SWP_MOVE);
}

MRESULT onInitDlg(HWND hwndDlg, PFONTDLG pfd)
{
    auto owned = std::make_unique<FontDialogState>();
    FontDialogState& st = *owned;
    fontDialogs()[hwndDlg] = std::move(owned);
    st.block = pfd;
    if (pfd->pszTitle) WinSetWindowText(hwndDlg, pfd->pszTitle);
    if (pfd->pszPreview) WinSetDlgItemText(hwndDlg, DID_SAMPLE, pfd->pszPreview);
    if (pfd->fxPointSize > 0) st.points = pfd->fxPointSize / 65536.0;

    std::string face = startFaceOf(*pfd);
    {
        // A face that names a style ("DejaVu Sans Bold") starts from its
        // family with that style.
        const FontSpace space(hwndDlg, pfd->hpsScreen);
        std::string family = face;
        const Style style = takeStyle(family);
        if (family != face && !queryFonts(space.hps(), family.c_str()).empty()) {
            face = family;
            st.wanted = style;
        }
        st.faces = facesToList(space.hps(), pfd->fl, face);
    }
    st.wanted.bold = st.wanted.bold || pfd->usWeight >= FWEIGHT_SEMI_BOLD;
    st.wanted.italic = st.wanted.italic || (pfd->flType & FTYPE_ITALIC);
    st.filling = true;
    fillList(hwndDlg, DID_NAME, st.faces, startIndex(st.faces, face));
    st.filling = false;
    refillForFace(hwndDlg, st);
    placeDialog(hwndDlg, *pfd);
    return MRFROMLONG(FALSE);
}

MRESULT onControl(HWND hwndDlg, USHORT id, USHORT code)
{
    FontDialogState* st = stateOf(hwndDlg);
    if (!st || st->filling || code != CBN_LBSELECT) return 0;
    switch (id) {
    case DID_NAME:
        refillForFace(hwndDlg, *st);
        break;
    case DID_STYLE:
        st->wanted = chosenStyle(hwndDlg, *st);
        showSample(hwndDlg, *st);
        break;
    case DID_SIZE: {
        const SHORT i = selectedIndex(hwndDlg, DID_SIZE);
        if (i >= 0 && size_t(i) < st->sizes.size()) st->points = st->sizes[size_t(i)];
        showSample(hwndDlg, *st);
        break;
    }
    default:
        break;
    }
    return 0;
}

void copyText(PSZ dest, size_t room, const std::string& text)
{
    if (!dest || room == 0) return;
    const size_t n = utf8PrefixLength(text, room - 1);
    std::memcpy(dest, text.data(), n);
    dest[n] = '\0';
}

// What the block says of the chosen font, from its metrics.
void fillResult(HWND hwndDlg, const FontDialogState& st)
{
    FONTDLG& fd = *st.block;
    const std::string face = chosenFace(hwndDlg, st);
    const Style style = chosenStyle(hwndDlg, st);
    std::vector<FONTMETRICS> fonts;
    {
        const FontSpace space(hwndDlg, fd.hpsScreen);
        fonts = queryFonts(space.hps(), face.c_str());
    }
    FONTMETRICS fm{};
    if (!fonts.empty()) fm = fonts.front();
    for (const FONTMETRICS& f : fonts)
        if (f.sNominalPointSize == SHORT(st.points * 10 + 0.5)) fm = f;  // a bitmap face's size

    FATTRS& fat = fd.fAttrs;
    std::memset(&fat, 0, sizeof fat);
    fat.usRecordLength = sizeof fat;
    fat.fsSelection = (style.italic ? FATTR_SEL_ITALIC : 0) | (style.bold ? FATTR_SEL_BOLD : 0);
    fat.lMatch = fm.lMatch;
    copyText(fat.szFacename, sizeof fat.szFacename, face);
    fat.idRegistry = fm.idRegistry;
    fat.usCodePage = fm.usCodePage;
    fat.lMaxBaselineExt = fm.lMaxBaselineExt;
    fat.lAveCharWidth = fm.lAveCharWidth;
    fat.fsFontUse = (fm.fsDefn & FM_DEFN_OUTLINE) ? FATTR_FONTUSE_OUTLINE : 0;
    copyText(fd.pszFamilyname, fd.usFamilyBufLen, chosenFamily(hwndDlg, st));
    fd.fxPointSize = FIXED(st.points * 65536.0 + 0.5);
    fd.flType = style.italic ? FTYPE_ITALIC : 0;
    fd.usWeight = fm.usWeightClass;
    fd.usWidth = fm.usWidthClass;
    fd.sNominalPointSize = fm.sNominalPointSize;
    fd.lEmHeight = fm.lEmHeight;
    fd.lXHeight = fm.lXHeight;
    fd.lExternalLeading = fm.lExternalLeading;
}

MRESULT onCommand(HWND hwndDlg, MPARAM mp1, MPARAM mp2)
{
    const FontDialogState* st = stateOf(hwndDlg);
    if (st && SHORT1FROMMP(mp1) == DID_OK) fillResult(hwndDlg, *st);
    return WinDefDlgProc(hwndDlg, WM_COMMAND, mp1, mp2);
}

MRESULT onDestroy(HWND hwndDlg, MPARAM mp1, MPARAM mp2)
{
    fontDialogs().erase(hwndDlg);
    return WinDefDlgProc(hwndDlg, WM_DESTROY, mp1, mp2);
}

MRESULT EXPENTRY FontDialogProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    try {
        switch (msg) {
        case WM_INITDLG: return onInitDlg(hwndDlg, static_cast<PFONTDLG>(PVOIDFROMMP(mp2)));
        case WM_CONTROL: return onControl(hwndDlg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        case WM_COMMAND: return onCommand(hwndDlg, mp1, mp2);
        case WM_DESTROY: return onDestroy(hwndDlg, mp1, mp2);
        default: return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
        }
    } catch (...) {
        return 0;
    }
}

bool blockUsable(const FONTDLG* pfd)
{
    return pfd && pfd->cbSize == sizeof(FONTDLG) && !pfd->pfnDlgProc && !(pfd->fl & FNTS_MODELESS);
}

HWND runFontDialog(HWND hwndParent, HWND hwndOwner, PFONTDLG pfd)
{
    const bool custom = pfd->fl & FNTS_CUSTOM;
    const RESDIALOG* dlg = custom ? findDialog(pfd->hMod, pfd->usDlgId) : &standardDialog;
    if (!dlg) {
        pfd->lSRC = FNTS_ERR_DIALOG_LOAD_ERROR;
        return NULLHANDLE;
    }
    const HWND hwnd = loadDialogTemplate(hwndParent, hwndOwner, FontDialogProc, custom ? pfd->hMod : NULLHANDLE,
                                         dlg, pfd);
    if (!hwnd) {
        pfd->lSRC = FNTS_ERR_DIALOG_LOAD_ERROR;
        return NULLHANDLE;
    }
    if (!WinWindowFromID(hwnd, DID_NAME)) {
        WinDestroyWindow(hwnd);
        pfd->lSRC = FNTS_ERR_INVALID_DIALOG;
        return NULLHANDLE;
    }
    const ULONG result = WinProcessDlg(hwnd);
    WinDestroyWindow(hwnd);
    pfd->lReturn = LONG(result == DID_OK ? DID_OK : DID_CANCEL);
    pfd->lSRC = FNTS_SUCCESSFUL;
    return hwnd;
}

}  // namespace

}  // namespace pmwin

using namespace pmwin;

HWND WinFontDlg(HWND hwndParent, HWND hwndOwner, PFONTDLG pfntd)
{
    if (!blockUsable(pfntd)) {
        if (pfntd && pfntd->cbSize == sizeof(FONTDLG)) pfntd->lSRC = FNTS_ERR_INVALID_PARM;
        setLastError(PMERR_INVALID_PARAMETERS);
        return NULLHANDLE;
    }
    try {
        return runFontDialog(hwndParent, hwndOwner, pfntd);
    } catch (...) {
        pfntd->lSRC = FNTS_ERR_DIALOG_LOAD_ERROR;
        return NULLHANDLE;
    }
}
