#include "tools/zonedb/CountryNames.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace zonedb {

std::optional<std::map<std::string, std::string>> ReadCountryNames(const std::string& path, std::string* error)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "cannot read " + path + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = path + ": at byte " + std::to_string(parse.offset) + ": " + parse.errorString().toStdString();
        return std::nullopt;
    }
    const QJsonValue entries = doc.object().value("3166-1");
    if (!entries.isArray()) {
        *error = path + ": expected an object with the array \"3166-1\"";
        return std::nullopt;
    }
    std::map<std::string, std::string> names;
    for (const QJsonValue& value : entries.toArray()) {
        const QJsonObject entry = value.toObject();
        const std::string code = entry.value("alpha_2").toString().toStdString();
        QString name = entry.value("common_name").toString();
        if (name.isEmpty()) name = entry.value("name").toString();
        // What cannot be a country code or a name is left to iso3166.tab.
        if (!IsCountryCode(code) || name.trimmed().isEmpty()) continue;
        names[code] = name.toStdString();
    }
    return names;
}

void ApplyCountryNames(const std::map<std::string, std::string>& names, ZoneTables& tables)
{
    for (Country& country : tables.countries) {
        const auto it = names.find(country.code);
        if (it != names.end()) country.name = it->second;
    }
}

bool TranslateCountryNames(const std::string& language, const std::string& localeDir, ZoneTables& tables)
{
    static constexpr char kDomain[] = "iso_3166-1";
    std::error_code ec;
    if (!std::filesystem::exists(localeDir + "/" + language + "/LC_MESSAGES/" + kDomain + ".mo", ec)) return false;
    // gettext heeds LANGUAGE only outside the C locale; C.UTF-8 is not C to it.
    setenv("LANGUAGE", language.c_str(), 1);
    if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) return false;
    bindtextdomain(kDomain, localeDir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    // Setting the domain makes gettext forget what it found for another language.
    textdomain(textdomain(nullptr));
    for (Country& country : tables.countries)
        if (country.name) country.name = dgettext(kDomain, country.name->c_str());
    return true;
}

}  // namespace zonedb
