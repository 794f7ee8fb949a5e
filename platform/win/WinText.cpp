// The program's message catalog: glibc's gettext, the domain "horaveld",
// found beside the program (bin/../share/locale), in the build tree as where
// it is installed. The language follows LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG as gettext has it; LANGUAGE counts only where LC_MESSAGES is not C.
#include "platform/win/WinText.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/pmext.h"

namespace pmwin {
namespace {

constexpr const char* kDomain = "horaveld";

// Once, before the first text: the command line's messages come before the
// window layer (and Qt's setlocale) starts.
void bindCatalog()
{
    static const bool bound = [] {
        std::setlocale(LC_MESSAGES, "");
        CHAR szDir[4096];  // with its final "/"
        if (WinQueryProgramDir(sizeof szDir, szDir) > 0)
            bindtextdomain(kDomain, (std::string(szDir) + "../share/locale").c_str());
        // The window layer's texts are UTF-8 whatever the locale's code set.
        bind_textdomain_codeset(kDomain, "UTF-8");
        return true;
    }();
    (void)bound;
}

// "de_DE.UTF-8@euro" -> "de_DE", "de"
void addLanguage(std::string name, std::vector<std::string>& languages)
{
    name = name.substr(0, name.find_first_of(".@"));
    for (std::string each : {name, name.substr(0, name.find('_'))})
        if (!each.empty() && std::find(languages.begin(), languages.end(), each) == languages.end())
            languages.push_back(each);
}

}  // namespace

std::vector<std::string> interfaceLanguages()
{
    bindCatalog();
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || !std::strcmp(messages, "C") || !std::strcmp(messages, "POSIX")) return {};
    const char* language = std::getenv("LANGUAGE");
    std::vector<std::string> languages;
    std::string list = language && *language ? language : messages;
    for (size_t start = 0; start <= list.size();) {
        const size_t colon = std::min(list.find(':', start), list.size());
        addLanguage(list.substr(start, colon - start), languages);
        start = colon + 1;
    }
    return languages;
}

void rereadInterfaceLanguage()
{
    bindCatalog();
    std::setlocale(LC_MESSAGES, "");
    // Setting the domain again is what makes gettext forget the texts it found.
    textdomain(textdomain(nullptr));
}

PCSZ translatedText(PCSZ pszText)
{
    if (!pszText || !*pszText) return pszText;
    bindCatalog();
    const char* pszTranslated = dgettext(kDomain, pszText);
    if (pszTranslated != pszText) return pszTranslated;
    const char* pszContextEnd = std::strchr(pszText, '\004');
    return pszContextEnd ? pszContextEnd + 1 : pszText;
}

PCSZ translatedPlural(PCSZ pszSingular, PCSZ pszPlural, ULONG ulCount)
{
    if (!pszSingular || !pszPlural) return pszSingular;
    bindCatalog();
    return dngettext(kDomain, pszSingular, pszPlural, ulCount);
}

}  // namespace pmwin
