#!/usr/bin/env python3
"""Lays out the web page as a SCORM 1.2 package for a learning platform: the files of the web
download without those a platform does not serve or cannot use (the service worker, the web
servers' settings, the compressed siblings), and imsmanifest.xml at the root with one organization
whose items, two per exercise of the page's menu, each start the page with its exercise chosen:
one in free use, one in practice, whose score the platform compares with the mastery score
(MASTERY_SCORE, 0 to 100, 80 if not given). Every file of the package is listed in the manifest,
in sorted order, so that the same download gives the same manifest.

Usage: release/make/make_scorm.py WEB_FOLDER PACKAGE_FOLDER VERSION [MASTERY_SCORE]
"""

import re
import shutil
import sys
from pathlib import Path
from xml.sax.saxutils import quoteattr, escape

# What a platform's file server cannot use: a worker registered under its path would keep the
# course's files for itself, and it neither reads a web server's settings nor picks a compressed
# sibling.
LEFT_OUT_NAMES = {"service_worker.js", ".htaccess", "nginx.conf"}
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


def scos(exercises, mastery_score):
    """Each exercise's SCOs: identifier, title, fragment of the page's address, and the items'
    further elements."""
    for name, title in exercises:
        yield name, title, name, ""
        yield (f"{name}-ueben", f"{title} üben", f"{name}/ueben",
               f"        <adlcp:masteryscore>{mastery_score}</adlcp:masteryscore>\n")


def manifest(version, exercises, files, mastery_score=MASTERY_SCORE):
    launched = list(scos(exercises, mastery_score))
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


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__.strip().splitlines()[-1])
    web, package, version = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    mastery_score = int(sys.argv[4]) if len(sys.argv) == 5 else MASTERY_SCORE
    if not 0 <= mastery_score <= 100:
        sys.exit(f"mastery score {mastery_score}: not from 0 to 100")
    exercises = EXERCISE.findall((web / "index.html").read_text(encoding="utf-8"))
    if not exercises:
        sys.exit(f"{web}/index.html: no exercise in the menu")
    shutil.rmtree(package, ignore_errors=True)
    files = package_files(web)
    for name in files:
        (package / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(web / name, package / name)
    (package / "imsmanifest.xml").write_text(
        manifest(version, exercises, files, mastery_score), encoding="utf-8")


if __name__ == "__main__":
    main()
