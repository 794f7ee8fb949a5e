// The program's texts in the user's language, from its message catalog.
#pragma once

#include <string>
#include <vector>

#include "platform/win/pmwin.h"

// Marks a text for the catalog's template and leaves it as it is.
#ifndef N_
#define N_(text) text
#endif
// The same with a context, where one English word needs two translations.
#ifndef NC_
#define NC_(context, text) context "\004" text
#endif

namespace pmwin {

// The catalog's translation of a resource text, or the text itself; a
// context before "\004" is dropped. Points into the catalog or the text.
PCSZ translatedText(PCSZ pszText);

// The translation of a text with a plural form for the count, by the
// catalog's plural rule; English chooses by count == 1.
PCSZ translatedPlural(PCSZ pszSingular, PCSZ pszPlural, ULONG ulCount);

// The user's languages in the order gettext tries them ("de_DE", "de"):
// LANGUAGE's list, else the LC_MESSAGES locale; none under the C locale,
// where gettext, too, gives the program's own texts.
std::vector<std::string> interfaceLanguages();

// For tests: reads the language from the environment again.
void rereadInterfaceLanguage();

}  // namespace pmwin
