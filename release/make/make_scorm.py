#!/usr/bin/env python3
"""Lays out the web page as a SCORM 1.2 package for a learning platform: the files of the web
download without those a platform does not serve or cannot use (the service worker, the web
servers' settings, the compressed siblings), and imsmanifest.xml at the root with one organization
whose items, two per exercise of the page's menu, each start the page with its exercise chosen:
one in free use, one in practice, whose score the platform compares with the mastery score
(MASTERY_SCORE, 0 to 100, 80 if not given). Every file of the package is listed in the manifest,
in sorted order, so that the same download gives the same manifest. A teacher's fixed series,
--series NAME:QUERY with the query of the series' practice address (teilung:stufe=1&aufgaben=17:5),
goes into the launch data (adlcp:datafromlms) of that exercise's practice item, which the platform
hands the SCO; the page reads the series and names what of it does not hold.

Usage: release/make/make_scorm.py WEB_FOLDER PACKAGE_FOLDER VERSION [MASTERY_SCORE]
                                  [--series NAME:QUERY]...
"""

import re
import shutil
import sys
from pathlib import Path
from xml.sax.saxutils import quoteattr, escape

# What a platform's file server cannot use: a worker registered under its path would keep the
# course's files for itself, and it neither reads a web server's settings nor picks a compressed
# sibling.
LEFT_OUT_NAMES = {"service_worker.js", ".htaccess", "nginx.conf", "imsmanifest.xml"}
LEFT_OUT_SUFFIXES = (".br", ".gz")

# The page's menu: each exercise's link names it and its title.
EXERCISE = re.compile(r'<a href="#([a-z]+)" data-program="\1"[^>]*>\s*<strong>([^<]+)</strong>')

NAMESPACES = (
    'xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"\n'
    '          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"'
)


def package_files(web):
    kept = []
    for path in sorted(web.rglob("*")):
        if path.is_file() and path.name not in LEFT_OUT_NAMES:
            if not path.name.endswith(LEFT_OUT_SUFFIXES):
                kept.append(path.relative_to(web).as_posix())
    return kept


# The share of a practice series' tasks right that passes, unless the release sets another.
MASTERY_SCORE = 80


# The most characters of adlcp:datafromlms.
LAUNCH_DATA_LENGTH = 255


def scos(exercises, mastery_score, series):
    """Each exercise's SCOs: identifier, title, fragment of the page's address, and the items'
    further elements, in the order of the adlcp schema."""
    for name, title in exercises:
        yield name, title, name, ""
        data = escape(series.get(name, ""))
        yield (f"{name}-ueben", f"{title} üben", f"{name}/ueben",
               (f"        <adlcp:datafromlms>{data}</adlcp:datafromlms>\n" if data else "")
               + f"        <adlcp:masteryscore>{mastery_score}</adlcp:masteryscore>\n")


def manifest(version, exercises, files, mastery_score=MASTERY_SCORE, series=None):
    launched = list(scos(exercises, mastery_score, series or {}))
    items = "".join(
        f'      <item identifier="item-{name}" identifierref="sco-{name}">\n'
        f"        <title>{escape(title)}</title>\n"
        f"{further}"
        f"      </item>\n"
        for name, title, _, further in launched
    )
    resources = "".join(
        f'    <resource identifier="sco-{name}" type="webcontent" adlcp:scormtype="sco"'
        f" href={quoteattr(f'index.html#{fragment}')}>\n"
        f'      <file href="index.html"/>\n'
        f'      <dependency identifierref="page"/>\n'
        f"    </resource>\n"
        for name, _, fragment, _ in launched
    )
    listed = "".join(f"      <file href={quoteattr(name)}/>\n" for name in files)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<manifest identifier="rechenuebungen" version={quoteattr(version)}\n'
        f"          {NAMESPACES}>\n"
        "  <metadata>\n"
        "    <schema>ADL SCORM</schema>\n"
        "    <schemaversion>1.2</schemaversion>\n"
        "  </metadata>\n"
        '  <organizations default="rechenuebungen-exercises">\n'
        '    <organization identifier="rechenuebungen-exercises">\n'
        "      <title>Rechenübungen</title>\n"
        f"{items}"
        "    </organization>\n"
        "  </organizations>\n"
        "  <resources>\n"
        f"{resources}"
        '    <resource identifier="page" type="webcontent" adlcp:scormtype="asset">\n'
        f"{listed}"
        "    </resource>\n"
        "  </resources>\n"
        "</manifest>\n"
    )


def arguments():
    """The positional arguments, and each --series' query by its exercise's name."""
    positional, series = [], {}
    words = iter(sys.argv[1:])
    for word in words:
        if word != "--series":
            positional.append(word)
            continue
        name, _, query = next(words, "").partition(":")
        if not query or name in series:
            sys.exit(f"--series {name}: one NAME:QUERY per exercise")
        if len(query) > LAUNCH_DATA_LENGTH:
            sys.exit(f"--series {name}: over {LAUNCH_DATA_LENGTH} characters")
        series[name] = query
    if len(positional) not in (3, 4):
        sys.exit(__doc__.strip().split("Usage: ")[-1])
    return positional, series


def main():
    positional, series = arguments()
    web, package, version = Path(positional[0]), Path(positional[1]), positional[2]
    mastery_score = int(positional[3]) if len(positional) == 4 else MASTERY_SCORE
    if not 0 <= mastery_score <= 100:
        sys.exit(f"mastery score {mastery_score}: not from 0 to 100")
    exercises = EXERCISE.findall((web / "index.html").read_text(encoding="utf-8"))
    if not exercises:
        sys.exit(f"{web}/index.html: no exercise in the menu")
    unknown = set(series) - {name for name, _ in exercises}
    if unknown:
        sys.exit(f"--series {', '.join(sorted(unknown))}: no exercise of the menu")
    shutil.rmtree(package, ignore_errors=True)
    files = package_files(web)
    for name in files:
        (package / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(web / name, package / name)
    (package / "imsmanifest.xml").write_text(
        manifest(version, exercises, files, mastery_score, series), encoding="utf-8")


if __name__ == "__main__":
    main()
