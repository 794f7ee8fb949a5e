// The help library: an HTML document whose panels are elements with the ids
// "panel-1", "panel-2", ...; where it is looked for and which anchor shows a
// panel.
#pragma once

#include <string>
#include <vector>

namespace pmwin {

// The directories searched, in order: the current one (""), the program's,
// the installed data directory.
std::vector<std::string> helpSearchDirs();

// Takes the library name as the program gives it ("horaveld.hlp"), the
// directories and the user's languages ("de_DE", "de"); returns the first
// readable file among, per directory, the page of each language in turn
// ("horaveld.de.html" for ".hlp"), the name and the name with ".html" for
// ".hlp". A name with a "/" is tried only as it stands. Returns "" when there
// is none.
std::string findHelpLibrary(const std::string& name, const std::vector<std::string>& dirs,
                            const std::vector<std::string>& languages = {});

// Takes a document's text and returns the ids of its panels in document
// order; none for a document without panel ids.
std::vector<std::string> panelAnchorsOf(const std::string& html);

// The anchor that shows panel n: "panel-n" when the document has it, else
// its first panel; "" (the top) when it has no panels at all.
std::string anchorForPanel(const std::vector<std::string>& anchors, unsigned long panel);

}  // namespace pmwin
