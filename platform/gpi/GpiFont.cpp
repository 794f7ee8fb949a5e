// GPI fonts over the installed fonts: GpiQueryFonts, logical fonts, the
// character box and font metrics. Faces of the OS/2 desktop resolve through
// the alias table of fontFromNameSize, so "WarpSans" finds the desktop's sans
// face. Scalable faces are outline fonts; faces with fixed sizes only are
// bitmap fonts with one record per size.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gpi/GpiFont.h"
#include "platform/PmError.h"
#include "platform/gpi/FontName.h"

namespace pmwin {
namespace {

constexpr LONG lcidFirst = 1, lcidLast = 254;
constexpr USHORT codePageLatin = 850;    // what OS/2 text fonts register
constexpr USHORT codePageSymbol = 65400;
constexpr USHORT selItalic = 0x0001, selUnderscore = 0x0002, selBold = 0x0020;  // FM_SEL_*

// --- lMatch: the fonts GpiQueryFonts has described, for GpiCreateLogFont -----------------

struct MatchEntry {
    QFont font;
    bool bitmap;
};

std::vector<MatchEntry>& matchTable()
{
    static std::vector<MatchEntry> table;
    return table;
}

LONG matchIdOf(const QFont& font, bool bitmap)
{
    auto& table = matchTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].bitmap == bitmap && table[i].font == font) return static_cast<LONG>(i + 1);
    table.push_back({font, bitmap});
    return static_cast<LONG>(table.size());
}

const MatchEntry* matchEntry(LONG id)
{
    const auto& table = matchTable();
    return id >= 1 && size_t(id) <= table.size() ? &table[size_t(id) - 1] : nullptr;
}

// --- what font lookups found ------------------------------------------------------------

// Every paint of a clock asks for its face, its fonts and their metrics
// again, and each answer goes through fontconfig: they are kept until the
// installed fonts, the application's font or the screens change.
struct FontCaches {
    int defaultPixelSize = 0;  // 0: not known yet
    std::map<std::string, std::optional<QFont>> faces;
    std::map<std::string, std::vector<FONTMETRICS>> fontsOfFace;
    std::map<QString, bool> unicodeFamilies;
    std::map<QFont, bool> bitmapFaces;
    std::map<std::tuple<QFont, bool, bool, LONG, USHORT, LONG, std::string>, FONTMETRICS> metrics;
    std::map<std::pair<QFont, QString>, LONG> advances;
};

// Tells the caches to forget when the application's font changes.
class AppFontWatcher : public QObject {
public:
    AppFontWatcher(QObject* app, void (*forget)()) : QObject(app), forget_(forget) { app->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ApplicationFontChange) forget_();
        return false;
    }

private:
    void (*forget_)();
};

FontCaches& fontCaches()
{
    static FontCaches caches;
    static QPointer<QObject> watcher;  // dies with the application object
    if (watcher) return caches;
    caches = FontCaches{};
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return caches;
    static void (*const forget)() = [] { caches = FontCaches{}; };
    watcher = new AppFontWatcher(app, forget);
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, watcher, forget);
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, watcher, forget);
    for (QScreen* screen : QGuiApplication::screens())
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, watcher, forget);
    QObject::connect(app, &QGuiApplication::screenAdded, watcher, [](QScreen* screen) {
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, watcher, forget);
        forget();
    });
    return caches;
}

// The cached answer for key, made by compute the first time.
template <typename Map, typename Key, typename Compute>
const typename Map::mapped_type& cached(Map& map, const Key& key, Compute compute)
{
    auto it = map.find(key);
    if (it == map.end()) it = map.emplace(key, compute()).first;
    return it->second;
}

// --- faces ---------------------------------------------------------------------------

int defaultPixelSize()
{
    FontCaches& c = fontCaches();
    if (!c.defaultPixelSize) c.defaultPixelSize = std::max(1, QFontInfo(QGuiApplication::font()).pixelSize());
    return c.defaultPixelSize;
}

// The installed face a program's face name stands for ("WarpSans",
// "DejaVu Sans Bold"); nothing for an empty or unknown name.
std::optional<QFont> resolveFace(const std::string& name)
{
    if (name.empty()) return std::nullopt;
    return cached(fontCaches().faces, name, [&]() -> std::optional<QFont> {
        QFont font = fontFromNameSize(name.c_str());
        if (!QFontDatabase::hasFamily(font.family())) return std::nullopt;
        return font;
    });
}

// Qt draws any outline face from Unicode, falling back to other faces for
// missing characters; only a symbol face wants its own 8-bit codes.
bool coversUnicode(const QString& family)
{
    return cached(fontCaches().unicodeFamilies, family, [&] {
        const auto systems = QFontDatabase::writingSystems(family);
        return !(systems.size() == 1 && systems.front() == QFontDatabase::Symbol);
    });
}

// One font of a face: an outline font (emHeight is then a nominal size) or
// one size of a bitmap face.
struct FaceFont {
    QFont font;  // at its size
    bool bitmap;
    LONG emHeight;
};

std::vector<FaceFont> bitmapSizesOf(const QFont& face)
{
    QList<int> points = QFontDatabase::pointSizes(face.family(), QFontDatabase::styleString(face));
    if (points.isEmpty()) points = QFontDatabase::pointSizes(face.family());
    std::vector<FaceFont> sizes;
    for (int pt : points) {
        QFont f = face;
        f.setPointSize(pt);
        const LONG em = QFontInfo(f).pixelSize();
        bool seen = std::any_of(sizes.begin(), sizes.end(), [em](const FaceFont& s) { return s.emHeight == em; });
        if (!seen && em > 0) sizes.push_back({f, true, em});
    }
    std::sort(sizes.begin(), sizes.end(), [](const FaceFont& a, const FaceFont& b) { return a.emHeight < b.emHeight; });
    return sizes;
}

bool isBitmapFace(const QFont& face)
{
    return cached(fontCaches().bitmapFaces, face, [&] {
        return !QFontDatabase::isSmoothlyScalable(face.family()) && !bitmapSizesOf(face).empty();
    });
}

std::vector<FaceFont> fontsOf(const QFont& face)
{
    if (isBitmapFace(face)) return bitmapSizesOf(face);
    QFont f = face;
    f.setPixelSize(defaultPixelSize());
    return {{f, false, defaultPixelSize()}};
}

// The bitmap size whose baseline extent is nearest to wanted (the smallest
// size when nothing is wanted).
QFont bitmapSizeNear(const QFont& face, LONG wanted)
{
    std::vector<FaceFont> sizes = bitmapSizesOf(face);
    const FaceFont* best = &sizes.front();
    for (const FaceFont& s : sizes) {
        const LONG d = std::abs(QFontMetrics(s.font).height() - wanted);
        const LONG bestD = std::abs(QFontMetrics(best->font).height() - wanted);
        if (wanted > 0 && d < bestD) best = &s;
    }
    return best->font;
}

// --- metrics -------------------------------------------------------------------------

// Copies at most FACESIZE - 1 bytes without cutting a UTF-8 sequence.
void copyName(CHAR (&dest)[FACESIZE], const std::string& name)
{
    size_t n = std::min(name.size(), size_t(FACESIZE - 1));
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    std::memset(dest, 0, FACESIZE);
    std::memcpy(dest, name.data(), n);
}

SHORT screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return static_cast<SHORT>(screen ? std::lround(screen->logicalDotsPerInchY()) : 96);
}

bool isMonospaced(const QFont& font)
{
    const QFontMetricsF fm(font);
    const qreal m = fm.horizontalAdvance(QLatin1Char('M'));
    return fm.horizontalAdvance(QLatin1Char('i')) == m && fm.horizontalAdvance(QLatin1Char('.')) == m;
}

// PM's weight classes run from 1 (ultra-light) over 5 (normal) to 9
// (ultra-bold); Qt's weights are CSS's 100 … 900, where normal is 400 and
// there is no semi-light.
USHORT weightClassOf(int qtWeight)
{
    constexpr struct {
        int below;  // Qt weights under this value
        USHORT weightClass;
    } classes[] = {{150, 1}, {250, 2}, {325, 3}, {375, 4}, {550, 5}, {650, 6}, {750, 7}, {850, 8}};
    for (const auto& c : classes)
        if (qtWeight < c.below) return c.weightClass;
    return 9;
}

struct MetricsOf {
    QFont font;  // at the size measured
    bool bitmap;
    bool unicode;
    LONG emHeight;
    USHORT codePage;
    std::string faceName;
    LONG match;
};

FONTMETRICS measure(const MetricsOf& m)
{
    const QFontMetrics qm(m.font);
    FONTMETRICS fm;
    std::memset(&fm, 0, sizeof fm);
    copyName(fm.szFamilyname, m.font.family().toStdString());
    copyName(fm.szFacename, m.faceName);
    fm.idRegistry = 0;
    fm.usCodePage = m.codePage;
    fm.lEmHeight = m.emHeight;
    fm.lXHeight = qm.xHeight();
    fm.lMaxAscender = qm.ascent();
    fm.lMaxDescender = qm.descent();
    fm.lLowerCaseAscent = std::max(0, -qm.boundingRect(QLatin1Char('d')).top());
    fm.lLowerCaseDescent = std::max(0, qm.boundingRect(QLatin1Char('p')).bottom() + 1);
    fm.lInternalLeading = std::max<LONG>(0, qm.height() - m.emHeight);
    fm.lExternalLeading = std::max(0, qm.leading());
    fm.lAveCharWidth = qm.averageCharWidth();
    fm.lMaxCharInc = qm.maxWidth();
    // An outline em is as wide as it is high; a bitmap face has its own.
    fm.lEmInc = m.bitmap ? qm.horizontalAdvance(QLatin1Char('M')) : m.emHeight;
    fm.lMaxBaselineExt = qm.height();
    fm.usWeightClass = weightClassOf(m.font.weight());
    fm.usWidthClass = 5;
    fm.sXDeviceRes = fm.sYDeviceRes = screenDpi();
    fm.sFirstChar = 1;
    fm.sLastChar = 254;
    fm.sDefaultChar = '?' - 1;  // offsets from sFirstChar
    fm.sBreakChar = ' ' - 1;
    const long decipoints = std::clamp<long>(std::lround(m.emHeight * 720.0 / fm.sYDeviceRes), 1, 32767);
    fm.sNominalPointSize = static_cast<SHORT>(decipoints);
    fm.sMinimumPointSize = static_cast<SHORT>(m.bitmap ? decipoints : 10);
    fm.sMaximumPointSize = static_cast<SHORT>(m.bitmap ? decipoints : 32767);
    // fontconfig calls some monospace faces dual-spaced; the advances tell.
    if (QFontInfo(m.font).fixedPitch() || isMonospaced(m.font)) fm.fsType |= FM_TYPE_FIXED;
    if (m.unicode) fm.fsType |= FM_TYPE_UNICODE;
    fm.fsDefn = m.bitmap ? 0 : FM_DEFN_OUTLINE;
    if (m.font.italic()) fm.fsSelection |= selItalic;
    if (m.font.underline()) fm.fsSelection |= selUnderscore;
    if (m.font.bold()) fm.fsSelection |= selBold;
    fm.lSubscriptXSize = fm.lSubscriptYSize = fm.lSuperscriptXSize = fm.lSuperscriptYSize = m.emHeight * 2 / 3;
    fm.lSubscriptYOffset = qm.descent();
    fm.lSuperscriptYOffset = qm.xHeight();
    fm.lUnderscoreSize = fm.lStrikeoutSize = std::max(1, qm.lineWidth());
    fm.lUnderscorePosition = qm.underlinePos();
    fm.lStrikeoutPosition = qm.strikeOutPos();
    fm.lMatch = m.match;
    return fm;
}

FONTMETRICS describe(const MetricsOf& m)
{
    return cached(fontCaches().metrics,
                  std::make_tuple(m.font, m.bitmap, m.unicode, m.emHeight, m.codePage, m.match, m.faceName),
                  [&] { return measure(m); });
}

LogicalFont defaultLogicalFont()
{
    LogicalFont lf;
    lf.font = QGuiApplication::font();
    lf.unicode = true;
    lf.faceName = lf.font.family().toStdString();
    lf.match = matchIdOf(lf.font, false);
    return lf;
}

void applySelection(QFont& font, USHORT fsSelection)
{
    if (fsSelection & FATTR_SEL_BOLD) font.setBold(true);
    if (fsSelection & FATTR_SEL_ITALIC) font.setItalic(true);
    if (fsSelection & FATTR_SEL_UNDERSCORE) font.setUnderline(true);
}

// Qt names a family that several foundries make "URW Gothic [urw]"; a user
// knows it as "URW Gothic", which also finds it.
QString withoutFoundry(const QString& family)
{
    const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
    return open > 0 && family.endsWith(QLatin1Char(']')) ? family.left(open) : family;
}

// The fonts that GpiQueryFonts describes for a name (all faces for null).
std::vector<FONTMETRICS> describeFonts(PCSZ pszFacename)
{
    std::vector<std::pair<QFont, std::string>> faces;
    if (pszFacename) {
        if (auto face = resolveFace(pszFacename)) faces.emplace_back(*face, pszFacename);
    } else {
        std::set<QString> seen;
        for (const QString& family : QFontDatabase::families()) {
            if (QFontDatabase::isPrivateFamily(family)) continue;
            // Only what a face name finds again: not the aliases Qt lists too.
            const QString name = withoutFoundry(family);
            if (!seen.insert(name).second) continue;
            if (auto face = resolveFace(name.toStdString())) faces.emplace_back(*face, name.toStdString());
        }
    }
    std::vector<FONTMETRICS> out;
    for (const auto& [face, name] : faces) {
        const bool unicode = coversUnicode(face.family());
        for (const FaceFont& f : fontsOf(face)) {
            QFont matched = face;
            if (f.bitmap) matched = f.font;
            const USHORT cp = !f.bitmap && !unicode ? codePageSymbol : codePageLatin;
            out.push_back(describe({f.font, f.bitmap, unicode && !f.bitmap, f.emHeight, cp, name,
                                    matchIdOf(matched, f.bitmap)}));
        }
    }
    return out;
}

std::vector<FONTMETRICS> queryFonts(PCSZ pszFacename)
{
    if (!pszFacename) return describeFonts(nullptr);
    return cached(fontCaches().fontsOfFace, std::string(pszFacename), [&] { return describeFonts(pszFacename); });
}

}  // namespace

LONG textAdvance(const QFont& font, const QString& text)
{
    auto& advances = fontCaches().advances;
    // Descriptions and dates stay, times come and go: a bound keeps it small.
    constexpr size_t kMostAdvances = 512;
    if (advances.size() >= kMostAdvances) advances.clear();
    return cached(advances, std::make_pair(font, text), [&] { return LONG(QFontMetrics(font).horizontalAdvance(text)); });
}

TextState& textState(PresSpace* ps)
{
    if (!ps->text) ps->text = std::make_unique<TextState>();
    return static_cast<TextState&>(*ps->text);
}

LogicalFont currentLogicalFont(const TextState& ts)
{
    auto it = ts.fonts.find(ts.current);
    return it != ts.fonts.end() ? it->second : defaultLogicalFont();
}

QFont currentFont(const TextState& ts)
{
    const LogicalFont lf = currentLogicalFont(ts);
    QFont font = lf.font;
    if (!lf.bitmap) {
        const long px = ts.boxCy >= 0.5 ? std::lround(ts.boxCy) : defaultPixelSize();
        font.setPixelSize(static_cast<int>(std::clamp<long>(px, 1, 32767)));
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    // A face's own tabular figures, where it has them, look better than its
    // proportional ones centred in cells of the widest digit.
    font.setFeature(QFont::Tag("tnum"), 1);
#endif
    return font;
}

}  // namespace pmwin

using namespace pmwin;

LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts, LONG lMetricsLength,
                   PFONTMETRICS afmMetrics)
{
    const bool recordsWanted = plReqFonts && *plReqFonts > 0;
    if (!findPresSpace(hps) || !plReqFonts || *plReqFonts < 0 || (recordsWanted && (!afmMetrics || lMetricsLength <= 0))) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return GPI_ALTERROR;
    }
    try {
        // Every installed font is public; there are no fonts loaded privately.
        std::vector<FONTMETRICS> fonts;
        if (flOptions & QF_PUBLIC) fonts = queryFonts(pszFacename);
        const LONG copied = std::min<LONG>(*plReqFonts, static_cast<LONG>(fonts.size()));
        const size_t bytes = std::min<size_t>(size_t(lMetricsLength), sizeof(FONTMETRICS));
        for (LONG i = 0; i < copied; ++i)
            std::memcpy(reinterpret_cast<BYTE*>(afmMetrics) + size_t(i) * size_t(lMetricsLength), &fonts[size_t(i)],
                        bytes);
        *plReqFonts = copied;
        return static_cast<LONG>(fonts.size()) - copied;
    } catch (...) {
        return GPI_ALTERROR;
    }
}

LONG GpiCreateLogFont(HPS hps, PCSZ, LONG lLcid, const FATTRS* pfatAttrs)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !pfatAttrs || lLcid < lcidFirst || lLcid > lcidLast) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return GPI_ERROR;
    }
    TextState& ts = textState(ps);
    if (ts.fonts.count(lLcid)) {
        // The identifier must be freed with GpiDeleteSetId first.
        setLastError(PMERR_PARAMETER_OUT_OF_RANGE);
        return GPI_ERROR;
    }
    try {
        const std::string name(pfatAttrs->szFacename, strnlen(pfatAttrs->szFacename, FACESIZE));
        LogicalFont lf;
        LONG result = FONT_MATCH;
        if (const MatchEntry* e = pfatAttrs->lMatch > 0 ? matchEntry(pfatAttrs->lMatch) : nullptr) {
            lf.font = e->font;
            lf.bitmap = e->bitmap;
        } else if (auto face = resolveFace(name)) {
            lf.bitmap = isBitmapFace(*face);
            lf.font = lf.bitmap ? bitmapSizeNear(*face, pfatAttrs->lMaxBaselineExt) : *face;
        } else {
            lf = defaultLogicalFont();
            result = FONT_DEFAULT;
        }
        applySelection(lf.font, pfatAttrs->fsSelection);
        lf.unicode = !lf.bitmap && coversUnicode(lf.font.family());
        lf.codePage = pfatAttrs->usCodePage;
        if (result == FONT_MATCH) lf.faceName = name.empty() ? lf.font.family().toStdString() : name;
        lf.match = matchIdOf(lf.font, lf.bitmap);
        ts.fonts[lLcid] = std::move(lf);
        return result;
    } catch (...) {
        return GPI_ERROR;
    }
}

BOOL GpiDeleteSetId(HPS hps, LONG lLcid)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps) return FALSE;
    TextState& ts = textState(ps);
    if (!ts.fonts.erase(lLcid)) return FALSE;
    if (ts.current == lLcid) ts.current = LCID_DEFAULT;
    return TRUE;
}

BOOL GpiSetCharSet(HPS hps, LONG llcid)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps) return FALSE;
    TextState& ts = textState(ps);
    if (llcid != LCID_DEFAULT && !ts.fonts.count(llcid)) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    ts.current = llcid;
    return TRUE;
}

BOOL GpiSetCharBox(HPS hps, const SIZEF* psizfxBox)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !psizfxBox) return FALSE;
    TextState& ts = textState(ps);
    // A negative box mirrors the text in PM; here it only gives the size.
    ts.boxCx = std::fabs(psizfxBox->cx / 65536.0);
    ts.boxCy = std::fabs(psizfxBox->cy / 65536.0);
    return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !pfmMetrics || lMetricsLength <= 0) return FALSE;
    try {
        const TextState& ts = textState(ps);
        const LogicalFont lf = currentLogicalFont(ts);
        const QFont font = currentFont(ts);
        const LONG em = lf.bitmap ? QFontInfo(font).pixelSize() : font.pixelSize();
        const USHORT cp = lf.codePage ? lf.codePage : codePageLatin;
        const FONTMETRICS fm = describe({font, lf.bitmap, lf.unicode, em, cp, lf.faceName, lf.match});
        std::memcpy(pfmMetrics, &fm, std::min<size_t>(size_t(lMetricsLength), sizeof fm));
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
