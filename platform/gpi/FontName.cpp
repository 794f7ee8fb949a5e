// PP_FONTNAMESIZE texts ("9.WarpSans Bold") as Qt fonts. The faces of the
// OS/2 desktop that Linux lacks resolve to the desktop's own faces.
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include "platform/gpi/FontName.h"

namespace pmwin {

namespace {

enum class Generic { None, Sans, Serif, Mono };

struct FaceAlias {
    const char* face;
    Generic generic;
};

constexpr FaceAlias faceAliases[] = {
    {"WarpSans", Generic::Sans},
    {"Helv", Generic::Sans},
    {"Helvetica", Generic::Sans},
    {"System Proportional", Generic::Sans},
    {"Times New Roman MT 30", Generic::Serif},
    {"Tms Rmn", Generic::Serif},
    {"System VIO", Generic::Mono},
    {"System Monospaced", Generic::Mono},
    {"Courier", Generic::Mono},
};

Generic genericOf(const QString& face)
{
    for (const FaceAlias& alias : faceAliases)
        if (face.compare(QLatin1String(alias.face), Qt::CaseInsensitive) == 0) return alias.generic;
    return Generic::None;
}

// The family fontconfig chooses for a generic name, as the desktop shows it.
QString resolvedFamily(const QFont& font)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return font.family();
    return QFontInfo(font).family();
}

QString familyOf(Generic generic)
{
    switch (generic) {
    case Generic::Sans:
        return resolvedFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    case Generic::Serif:
        return resolvedFamily(QFont(QStringLiteral("serif")));
    case Generic::Mono:
        return resolvedFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    case Generic::None:
        break;
    }
    return {};
}

QFont::StyleHint hintOf(Generic generic)
{
    switch (generic) {
    case Generic::Serif: return QFont::Serif;
    case Generic::Mono: return QFont::Monospace;
    default: return QFont::SansSerif;
    }
}

struct Emphasis {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// Takes one trailing word ("Bold", "Italic", ...) off a face name; returns
// false, leaving everything as it was, when the word is no emphasis.
bool takeEmphasis(QString& face, Emphasis& emphasis)
{
    qsizetype cut = face.lastIndexOf(QRegularExpression(QStringLiteral("[ .]")));
    if (cut <= 0) return false;
    const QString word = face.mid(cut + 1);
    auto is = [&](const char* name) { return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Bold"))
        emphasis.bold = true;
    else if (is("Italic"))
        emphasis.italic = true;
    else if (is("Underscore"))
        emphasis.underline = true;
    else if (is("Strikeout"))
        emphasis.strikeOut = true;
    else
        return false;
    face.truncate(cut);
    return true;
}

}  // namespace

// Takes "points.face[ emphasis...]"; a text without leading points keeps the
// application's size, an empty face keeps its family; never fails.
QFont fontFromNameSize(PCSZ pszNameSize)
{
    QFont font = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::font() : QFont();
    if (!pszNameSize || !*pszNameSize) return font;

    QString text = QString::fromUtf8(pszNameSize).trimmed();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        bool ok = false;
        const double points = text.left(dot).toDouble(&ok);
        if (ok && points > 0) {
            font.setPointSizeF(points);
            text = text.mid(dot + 1);
        }
    }

    Emphasis emphasis;
    QString face = text.trimmed();
    // A face that is itself known ("Times New Roman MT 30", an installed
    // family such as "Cantarell Extra Bold") is never cut.
    const bool fInstalled = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const auto known = [&](const QString& name) {
        return genericOf(name) != Generic::None || (fInstalled && QFontDatabase::hasFamily(name));
    };
    while (!known(face) && takeEmphasis(face, emphasis)) face = face.trimmed();

    if (!face.isEmpty()) {
        const Generic generic = genericOf(face);
        if (generic == Generic::None) {
            font.setFamily(face);
            font.setStyleHint(QFont::AnyStyle);
        } else {
            font.setStyleHint(hintOf(generic));
            font.setFamily(familyOf(generic));
        }
    }
    if (emphasis.bold) font.setBold(true);
    if (emphasis.italic) font.setItalic(true);
    if (emphasis.underline) font.setUnderline(true);
    if (emphasis.strikeOut) font.setStrikeOut(true);
    return font;
}

}  // namespace pmwin
