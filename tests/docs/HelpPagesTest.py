#!/usr/bin/env python3
"""Every translated help page holds the English page's panels: the help
window opens a panel by its id, so a page without one shows nothing for it.
Usage: HelpPagesTest.py DOCS_DIR"""
import glob
import os
import re
import sys

ID = re.compile(r'\bid="([^"]+)"')
LANG = re.compile(r'<html lang="([^"]+)"')


def ids(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return ID.findall(text), LANG.search(text)


def main():
    docs = sys.argv[1]
    english, _ = ids(os.path.join(docs, "horaveld.html"))
    failures = []
    pages = sorted(glob.glob(os.path.join(docs, "horaveld.*.html")))
    if not pages:
        failures.append("no translated help page")
    for page in pages:
        language = os.path.basename(page)[len("horaveld."):-len(".html")]
        found, lang = ids(page)
        if found != english:
            missing = [i for i in english if i not in found]
            extra = [i for i in found if i not in english]
            failures.append(f"{page}: panels differ from the English page (missing {missing}, extra {extra}, "
                            f"or in another order)")
        if not lang or lang.group(1).replace("-", "_") != language:
            failures.append(f"{page}: <html lang> is {lang.group(1) if lang else 'missing'}, not {language}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
