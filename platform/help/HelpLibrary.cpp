#include "platform/help/HelpLibrary.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cctype>

#include "platform/win/pmext.h"

namespace pmwin {

namespace {

bool isReadableFile(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    return info.isFile() && info.isReadable();
}

// The page of each language, the name, then the name with ".html" in place
// of a final ".hlp".
std::vector<std::string> candidateNames(const std::string& name, const std::vector<std::string>& languages)
{
    std::vector<std::string> names{name};
    const std::string hlp = ".hlp";
    if (name.size() > hlp.size()) {
        std::string tail = name.substr(name.size() - hlp.size());
        std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (tail == hlp) {
            const std::string stem = name.substr(0, name.size() - hlp.size());
            names.push_back(stem + ".html");
            for (auto it = languages.rbegin(); it != languages.rend(); ++it)
                names.insert(names.begin(), stem + "." + *it + ".html");
        }
    }
    return names;
}

std::string joined(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

std::vector<std::string> helpSearchDirs()
{
    std::vector<std::string> dirs{""};
    CHAR szDir[4096] = "";
    if (WinQueryProgramDir(sizeof szDir, szDir) > 0) dirs.emplace_back(szDir);
#ifdef HORAVELD_DATADIR
    dirs.emplace_back(HORAVELD_DATADIR);
#endif
    return dirs;
}

std::string findHelpLibrary(const std::string& name, const std::vector<std::string>& dirs,
                            const std::vector<std::string>& languages)
{
    if (name.empty()) return {};
    const std::vector<std::string> names = candidateNames(name, languages);
    if (name.find('/') != std::string::npos) {
        for (const std::string& n : names)
            if (isReadableFile(n)) return n;
        return {};
    }
    for (const std::string& dir : dirs)
        for (const std::string& n : names)
            if (const std::string path = joined(dir, n); isReadableFile(path)) return path;
    return {};
}

std::vector<std::string> panelAnchorsOf(const std::string& html)
{
    static const QRegularExpression anchorPattern(
        QStringLiteral(R"(\b(?:id|name)\s*=\s*["']?(panel-\d+)\b)"), QRegularExpression::CaseInsensitiveOption);
    std::vector<std::string> anchors;
    auto it = anchorPattern.globalMatch(QString::fromUtf8(html.data(), qsizetype(html.size())));
    while (it.hasNext()) anchors.push_back(it.next().captured(1).toStdString());
    return anchors;
}

std::string anchorForPanel(const std::vector<std::string>& anchors, unsigned long panel)
{
    const std::string wanted = "panel-" + std::to_string(panel);
    if (std::find(anchors.begin(), anchors.end(), wanted) != anchors.end()) return wanted;
    return anchors.empty() ? std::string() : anchors.front();
}

}  // namespace pmwin
